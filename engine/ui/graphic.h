#pragma once
// The base of everything the canvas draws. The renderer draws a graphic in DrawColor(): its
// colour times the tint its selectable sets (a pressed button) and the alpha of a running
// CrossFadeAlpha. Disabling the component hides it; raycastTarget decides whether it catches
// taps (an invisible graphic with raycastTarget still does).

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_vertex.h"

#include <vector>

class Graphic : public Component {
 public:
  Graphic() { isGraphic_ = true; }

  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  // Fades the drawn alpha (not `color`) from its current value to `alpha` over `duration`
  // seconds, scaled time unless `ignoreTimeScale`. A duration of 0 or less sets it at once.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  float CrossFadeAlphaValue() const { return fadeAlpha_; }
  bool IsFading() const { return fadeDuration_ > 0.0f; }

  // Multiplies the colour; set by the selectable that owns this graphic.
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  // What the renderer draws with.
  Color DrawColor() const;

  // Whether a canvas-space point hits this graphic (inside its rectangle, honouring rotation
  // and scale). Subclasses may narrow it.
  virtual bool HitTest(Vector2 canvasPoint) const;

  // Triangles (three vertices each) covering what this graphic draws, in canvas space. The
  // base covers the whole rectangle with the whole texture.
  virtual std::vector<UIVertex> BuildMesh() const;

  // Advances the fade by one frame; called by the animation step.
  void StepFade();

 private:
  float fadeAlpha_ = 1.0f;
  float fadeFrom_ = 1.0f;
  float fadeTo_ = 1.0f;
  float fadeDuration_ = 0.0f;
  double fadeElapsed_ = 0.0;
  bool fadeUnscaled_ = false;
};
