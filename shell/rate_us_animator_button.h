#pragma once
// A button that starts the rating flow once a grown-up has passed the hold gate.

#include "menus/button_animator_handler.h"

class RateUsAnimatorButton : public AnimatorButton {
 public:
  void OnExecutionSuccess() override;
};
