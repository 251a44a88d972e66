#pragma once
// A one-line text field. A tap focuses it; while focused it takes typed text at the caret,
// Backspace and Delete remove a character, the arrows, Home and End move the caret, and Enter
// submits (onSubmit, then onEndEdit) and drops the focus. A tap elsewhere ends the edit
// (onEndEdit). characterLimit counts characters (code points), 0 for none. While focused, the
// shown text carries a blinking caret ("|") where typing goes; the placeholder shows while the
// text is empty and the field is not being edited.

#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

#include <string>

class InputField : public Component, public IPointerClickHandler, public ISelectHandler {
 public:
  // Shows the text: its `text` is text(), with the caret in it while focused.
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  int characterLimit = 0;
  bool interactable = true;

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  UIEvent<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to characterLimit), caret at its end; raises onValueChanged on change.
  void SetText(const std::string& value);
  // In characters from the start.
  size_t caretPosition() const { return caret_; }
  void SetCaretPosition(size_t position);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(const PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKeyDown(KeyCode key) override;

 protected:
  void Awake() override { Refresh(); }
  void Update() override;
  void OnDisable() override;

 private:
  void Refresh();
  // Refreshes what the field shows; while focused the caret shows at once and starts its
  // blink again (after typing or a move).
  void ShowCaret();
  void Replace(std::string value, size_t caret);

  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  bool caretShown_ = false;
  double caretSince_ = 0.0;  // unscaled seconds
};
