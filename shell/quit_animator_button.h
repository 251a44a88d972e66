#pragma once
// The exit button of the home screen. Its tap runs the back decision, which opens the hold
// gate itself, and starts the exit voice prompt unless that gate has said it; the button
// plays no click sound of its own and opens no gate of its own.

#include "menus/button_animator_handler.h"

class QuitAnimatorButton : public AnimatorButton {
 public:
  void OnClickHandle() override;
  void OnExecutionSuccess() override;
};
