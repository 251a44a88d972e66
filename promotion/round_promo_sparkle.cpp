/*
 * Switches the sparkle's picture and animator on or off together; either may be missing without
 * stopping the other.
 */
#include "promotion/round_promo_sparkle.h"

#include "engine/anim/animator.h"
#include "engine/ui/image.h"

void RoundPromoSparkle::EnableSparkle() {
  if (anim) {
    anim->SetEnabled(true);
    anim->Rebind();
  }
  if (image) image->SetEnabled(true);
}

void RoundPromoSparkle::DisableSparkle() {
  if (image) image->SetEnabled(false);
  if (anim) anim->SetEnabled(false);
}
