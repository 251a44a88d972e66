#pragma once
// A settings switch: a CustomButton over a SpriteSwitch (`bg`). When the user has moved the
// switch, OnClickHandle plays the click and shows the picture of the new position; the
// subclasses then store the position as their setting. Main thread only.

#include "menus/custom_button.h"

class SpriteSwitch;

class ButtonSlider : public CustomButton {
 public:
  SpriteSwitch* bg = nullptr;

  void OnClickHandle() override;

 protected:
  // Runs OnClickHandle after each change the user makes to `bg` (a tap or a drag).
  void Start() override;

 private:
  bool listening_ = false;
};
