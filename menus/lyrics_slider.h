#pragma once
// The settings popup's lyrics switch: the words of a rhyme under its video. Stores the
// position the user moved the switch to. Main thread only.

#include "menus/button_slider.h"

class LyricsSlider : public ButtonSlider {
 public:
  void OnClickHandle() override;
};
