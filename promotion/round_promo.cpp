/*
 * Flips the animator's flag on each call, zooming in and out alternately.
 */
#include "promotion/round_promo.h"

#include "engine/anim/animator.h"

void RoundPromo::ZoomRoundPromo() {
  if (anim) anim->SetBool("Zoom", !anim->GetBool("Zoom"));
}
