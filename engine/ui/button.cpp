/*
 * Turns pointer events into a tint and a click. Each change of state ends in ApplyTint, which
 * picks the colour from interactable_ first and then from pressed_ and inside_ together.
 */
#include "engine/ui/button.h"

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Button::OnDisable() {
  pressed_ = false;
  inside_ = false;
  ApplyTint();
}

void Button::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) pressed_ = false;
  ApplyTint();
}

void Button::ApplyTint() {
  if (!targetGraphic || targetGraphic->IsDestroyed()) return;
  if (!interactable_) {
    targetGraphic->tint = disabledColor;
  } else if (IsPressed()) {
    targetGraphic->tint = pressedColor;
  } else {
    targetGraphic->tint = normalColor;
  }
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !interactable_) return;
  onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  pressed_ = true;
  inside_ = true;
  ApplyTint();
}

// inside_ stays as it was, since only enter, exit, down and disabling change it.
void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

void Button::OnPointerEnter(const PointerEventData&) {
  inside_ = true;
  ApplyTint();
}

// pressed_ is kept, so sliding back on while still holding shows the pressed colour again.
void Button::OnPointerExit(const PointerEventData&) {
  inside_ = false;
  ApplyTint();
}
