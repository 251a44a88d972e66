#pragma once
// What a dialog box's buttons answer and which headline and picture a box gets.

#include "engine/assets/texture.h"

#include <cstdint>
#include <functional>
#include <string>

enum class ButtonClickType : int32_t { OPTION1 = 0, OPTION2 = 1, CLOSE = 2 };

enum class DialogBoxType : int32_t {
  Simple = 0,
  Settings = 2,
  Info = 3,
  ParentalControls = 4,
  Feedback = 5,
  Update = 7,
  // A question whose answer cannot be undone (erasing every video).
  Warning = 8,
};

const char* ToString(ButtonClickType type);
const char* ToString(DialogBoxType type);

// The headline and picture of one type, set in the scene.
struct DialogBoxTemplate {
  DialogBoxType type = DialogBoxType::Simple;
  std::string title;  // empty for none
  Sprite image;       // none for no picture
};

using DialogCallback = std::function<void(ButtonClickType)>;
