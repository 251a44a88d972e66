#include "menus/button_slider.h"

#include "engine/ui/sprite_switch.h"

void ButtonSlider::Start() {
  if (listening_ || !bg) return;
  listening_ = true;
  WeakRef<ButtonSlider> self(this);
  bg->onValueChanged.AddListener([self](float) {
    if (ButtonSlider* slider = self.Get()) slider->OnClickHandle();
  });
}

void ButtonSlider::OnClickHandle() {
  CustomButton::OnClickHandle();
  // Shows the picture of the slider's value (also for a value set without notification).
  if (bg) bg->SetValue(bg->value(), false);
}
