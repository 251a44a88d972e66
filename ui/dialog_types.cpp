/*
 * Gives the dialog enums fixed names. ToString(ButtonClickType) answers "CLOSE" for a value
 * outside the enum, just as for CLOSE itself.
 */
#include "ui/dialog_types.h"

const char* ToString(ButtonClickType type) {
  switch (type) {
    case ButtonClickType::OPTION1:
      return "OPTION1";
    case ButtonClickType::OPTION2:
      return "OPTION2";
    case ButtonClickType::CLOSE:
      return "CLOSE";
  }
  return "CLOSE";
}

const char* ToString(DialogBoxType type) {
  switch (type) {
    case DialogBoxType::Simple:
      return "Simple";
    case DialogBoxType::Settings:
      return "Settings";
    case DialogBoxType::Info:
      return "Info";
    case DialogBoxType::ParentalControls:
      return "ParentalControls";
    case DialogBoxType::Feedback:
      return "Feedback";
    case DialogBoxType::Update:
      return "Update";
    case DialogBoxType::Warning:
      return "Warning";
  }
  // DialogBoxType has gaps in its numbers, so a value cast from 1 or 6 matches no case and ends up
  // here.
  return "Simple";
}
