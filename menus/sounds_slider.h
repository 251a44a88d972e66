#pragma once
// The settings popup's sounds switch: the voice prompts and the effects. Stores the
// position the user moved the switch to. Main thread only.

#include "menus/button_slider.h"

class SoundsSlider : public ButtonSlider {
 public:
  void OnClickHandle() override;
};
