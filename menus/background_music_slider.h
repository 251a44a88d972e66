#pragma once
// The settings popup's music switch: also pauses or resumes the background music at once. Stores
// the position the user moved the switch to. Main thread only.

#include "menus/button_slider.h"

class BackgroundMusicSlider : public ButtonSlider {
 public:
  void OnClickHandle() override;
};
