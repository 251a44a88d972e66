#pragma once
// A plain button (click sound, no gate) that starts the rating flow; for screens that are
// already behind the gate.

#include "menus/custom_button.h"

class OnRateUsBtnClick : public CustomButton {
 public:
  void OnClickHandle() override;
};
