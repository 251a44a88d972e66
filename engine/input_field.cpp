/*
 * Each InputField method defined here has an empty body, so these text, caret, focus, pointer and
 * key calls do nothing.
 */
#include "engine/input_field.h"

void InputField::SetText(const std::string&) {}
void InputField::SetCaretPosition(size_t) {}
void InputField::ActivateInputField() {}
void InputField::DeactivateInputField() {}
void InputField::OnPointerClick(const PointerEventData&) {}
void InputField::OnSelect() {}
void InputField::OnDeselect() {}
void InputField::OnTextInput(const std::string&) {}
void InputField::OnKeyDown(KeyCode) {}
void InputField::OnDisable() {}
void InputField::Refresh() {}
