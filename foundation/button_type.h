#pragma once
// The layout of a row of video buttons and of the buttons in it; decorations that follow the
// row's layout take it too.

#include <cstdint>

enum class ButtonType : int32_t {
  Big = 0,    // the catalogue row of the main screen
  Small = 1,  // the small row inside the player screen
};
