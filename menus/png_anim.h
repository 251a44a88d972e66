#pragma once
// A picture that switches between a big animated and a small still layout.

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "foundation/button_type.h"

class PngAnim : public Component {
 public:
  float bigButtonYPos = 0.0f;
  float smallButtonYPos = 0.0f;

  void SetAnimState(ButtonType type);

 protected:
  void Start() override;

 private:
  Animator* anim_ = nullptr;
  RectTransform* rect_ = nullptr;
};
