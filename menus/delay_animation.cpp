/*
 * Starts an Animator through two scheduled calls, one without delay from each enabling and one
 * after a random delay from Start. Both reach the virtual StartAnimation, so the bird and cloud
 * versions draw new values at each call.
 */
#include "menus/delay_animation.h"

#include "foundation/app_random.h"

void DelayAnimation::Awake() {
  anim = GetComponent<Animator>();
}

void DelayAnimation::Start() {
  Invoke("StartAnimation", AppRandom::Range(minDelay, maxDelay), [this] { StartAnimation(); });
}

void DelayAnimation::OnEnable() {
  if (anim) anim->Rebind();
  Invoke("StartAnimation", 0.0, [this] { StartAnimation(); });
}

void DelayAnimation::OnDisable() {
  if (anim) anim->SetEnabled(false);
}

void DelayAnimation::StartAnimation() {
  if (anim) anim->SetEnabled(true);
}

void BirdMovement::StartAnimation() {
  // The base goes first, so that the Animator is enabled before its speed and clip are set.
  DelayAnimation::StartAnimation();
  int side = AppRandom::Range(0, 2);
  if (!anim) return;
  anim->speed = AppRandom::Range(minSpeed, maxSpeed);
  if (side == 1) {
    anim->Play(FLOATING_RIGHT);
    // Both branches write the scale, since an earlier run may have left the bird mirrored.
    transform().localScale = {-1.0f, 1.0f, 1.0f};
  } else {
    anim->Play(FLOATING_LEFT);
    transform().localScale = {1.0f, 1.0f, 1.0f};
  }
}

void CloudMovement::StartAnimation() {
  DelayAnimation::StartAnimation();
  int side = AppRandom::Range(0, 2);
  if (!anim) return;
  anim->speed = AppRandom::Range(minSpeed, maxSpeed);
  anim->Play(side == 1 ? FLOATING_RIGHT : FLOATING_LEFT);
  float scale = AppRandom::Range(minScale, maxScale);
  transform().localScale = {scale, scale, scale};
}
