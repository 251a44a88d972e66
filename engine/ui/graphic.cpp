/*
 * Runs the alpha fade of a graphic and supplies its default colour, hit area and mesh.
 * CrossFadeAlpha records the fade and registers it with the UI system, StepFade then moves the
 * alpha each frame, and DrawColor multiplies it in.
 */
#include "engine/ui/graphic.h"

#include "engine/core/time.h"
#include "engine/ui/ui_system.h"

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  alpha = Mathf::Clamp01(alpha);
  if (duration <= 0.0f) {
    fadeAlpha_ = fadeFrom_ = fadeTo_ = alpha;
    fadeDuration_ = 0.0f;
    return;
  }
  // Starting from the alpha reached so far lets a new fade interrupt a running one without a jump.
  fadeFrom_ = fadeAlpha_;
  fadeTo_ = alpha;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0;
  fadeUnscaled_ = ignoreTimeScale;
  if (UISystem* ui = UISystem::Get()) {
    ui->AddFade(this);
  } else {
    // With no UI system nothing would step the fade, so it ends at once.
    CrossFadeAlpha(alpha, 0.0f, ignoreTimeScale);
  }
}

void Graphic::StepFade() {
  if (fadeDuration_ <= 0.0f) return;
  double dt = fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  fadeElapsed_ += dt;
  // Frame times summed in floating point fall a hair short of the whole.
  if (fadeElapsed_ >= fadeDuration_ - 1e-6) {
    fadeAlpha_ = fadeTo_;
    fadeDuration_ = 0.0f;
    return;
  }
  // Fading from 1 to 0 over 0.5 seconds gives 0.75 after 0.125 seconds.
  fadeAlpha_ = Mathf::Lerp(fadeFrom_, fadeTo_, static_cast<float>(fadeElapsed_ / fadeDuration_));
}

Color Graphic::DrawColor() const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * fadeAlpha_};
}

bool Graphic::HitTest(Vector2 canvasPoint) const {
  return transform().Contains(canvasPoint);
}

std::vector<UIVertex> Graphic::BuildMesh() const {
  auto c = transform().GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
  return {{c[0], {0, 1}}, {c[1], {0, 0}}, {c[2], {1, 0}},
          {c[0], {0, 1}}, {c[2], {1, 0}}, {c[3], {1, 1}}};
}
