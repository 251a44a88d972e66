#pragma once
// The options button that opens and closes the option tray. Opening asks for the parental
// gate's hold first; closing does not. Sits on the options button of the home screen.
// Main thread only.

#include "menus/button_animator_handler.h"

class SettingsAnimatorButton : public AnimatorButton {
 public:
  // Replaces the inherited handler: the click sound, then the tray closes at once when open,
  // else the gate opens and the tray follows a completed hold.
  void OnClickHandle() override;
  // Toggles the tray.
  void OnExecutionSuccess() override;
};
