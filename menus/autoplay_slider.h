#pragma once
// The settings popup's autoplay switch: after a video ends, the next one starts. Stores the
// position the user moved the switch to. Main thread only.

#include "menus/button_slider.h"

class AutoplaySlider : public ButtonSlider {
 public:
  void OnClickHandle() override;
};
