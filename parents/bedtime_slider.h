#pragma once
// The bedtime popup's switch: no videos in the bedtime span while it is on. Stores the position
// the user moved the switch to. Main thread only.

#include "menus/button_slider.h"

class BedtimeSlider : public ButtonSlider {
 public:
  void OnClickHandle() override;
};
