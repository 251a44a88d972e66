/*
 * Edits one line of UTF-8 text while the field has the focus. The event system calls OnSelect,
 * then passes on text and keys, which end in Replace or SetCaretPosition and from there in a
 * redraw through ShowCaret and Refresh. The caret is counted in characters and turned into a byte
 * offset only where the string is cut or joined. It is drawn into the shown text but is never part
 * of text_, so listeners don't receive it.
 */
#include "engine/ui/input_field.h"
#include "engine/core/engine.h"

#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace {

// The caret shown in the text while the field has the focus, on and off at this period.
constexpr const char* CARET = "|";
constexpr double CARET_BLINK_SECONDS = 0.53;

// Typed text without control characters (a one-line field: newlines and tabs go too).
std::string Printable(const std::string& utf8) {
  std::string out;
  for (char ch : utf8) {
    auto b = static_cast<unsigned char>(ch);
    // Checking single bytes is enough: every byte of a multi-byte UTF-8 character is 0x80 or
    // above, so accented letters pass whole.
    if (b < 0x20 || b == 0x7F) continue;
    out.push_back(ch);
  }
  return out;
}

// The first `count` characters of `s`.
std::string Head(const std::string& s, size_t count) {
  return s.substr(0, Utf8::Offset(s, count));
}

}  // namespace

void InputField::Refresh() {
  if (textComponent && !textComponent->IsDestroyed()) {
    std::string shown = text_;
    if (focused_ && caretShown_) shown.insert(Utf8::Offset(text_, caret_), CARET);
    textComponent->text = std::move(shown);
  }
  // The caret alone shows where typing goes; the hint comes back when the edit ends empty.
  if (placeholder && !placeholder->IsDestroyed())
    placeholder->SetEnabled(text_.empty() && !focused_);
}

// Restarts the blink with the caret visible, so it doesn't vanish while the user types or moves
// it.
void InputField::ShowCaret() {
  if (focused_) {
    caretShown_ = true;
    caretSince_ = Time::unscaledTime();
  }
  Refresh();
}

void InputField::Update() {
  if (!focused_) return;
  if (Time::unscaledTime() - caretSince_ >= CARET_BLINK_SECONDS) {
    caretShown_ = !caretShown_;
    caretSince_ = Time::unscaledTime();
    Refresh();
  }
  // Asks for a frame at the next toggle, so the blink goes on when nothing else needs drawing.
  // With 0.2 seconds gone, that is 0.33 seconds ahead.
  Engine::Get().RequestFrameIn(CARET_BLINK_SECONDS - (Time::unscaledTime() - caretSince_));
}

// Text edits pass through here. The caret is clamped to the new text, and the listener runs last
// so that it sees the finished state. Setting equal text raises nothing, so a listener that writes
// back the same text does not loop.
void InputField::Replace(std::string value, size_t caret) {
  caret_ = std::min(caret, Utf8::Length(value));
  bool changed = value != text_;
  text_ = std::move(value);
  ShowCaret();
  if (changed) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& value) {
  // The limit counts characters, not bytes; 0 or less means no limit.
  std::string cut = characterLimit > 0 ? Head(value, static_cast<size_t>(characterLimit)) : value;
  size_t length = Utf8::Length(cut);
  Replace(std::move(cut), length);
}

void InputField::SetCaretPosition(size_t position) {
  caret_ = std::min(position, Utf8::Length(text_));
  ShowCaret();
}

void InputField::ActivateInputField() {
  if (!interactable || !IsActiveAndEnabled()) return;
  if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  // Peek: a field torn down with the engine must not start a new UI system.
  UISystem* ui = UISystem::Peek();
  EventSystem* events = ui ? &ui->events : nullptr;
  if (events && events->currentSelectedGameObject() == gameObject()) {
    events->SetSelectedGameObject(nullptr);
  }
  // A field being hidden no longer receives the deselection: end the edit here.
  OnDeselect();
}

void InputField::OnPointerClick(const PointerEventData&) {
  // A press normally gives the focus before the click arrives, so there is often nothing left to
  // do.
  if (!focused_) ActivateInputField();
}

void InputField::OnSelect() {
  // A field that isn't interactable can be the selected object yet stay unfocused; the text and
  // key handlers then ignore their input.
  if (!interactable || focused_) return;
  focused_ = true;
  caret_ = Utf8::Length(text_);
  ShowCaret();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  // Cleared before onEndEdit, so a listener that hides the field does not end the same edit twice.
  focused_ = false;
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  DeactivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_) return;
  std::string typed = Printable(utf8);
  size_t length = Utf8::Length(text_);
  size_t typedLength = Utf8::Length(typed);
  if (characterLimit > 0) {
    // The comparison keeps the unsigned subtraction from wrapping when the text is already at the
    // limit. With a limit of 10 and 8 characters present, typing 5 keeps the first 2.
    size_t room = length >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - length;
    if (typedLength > room) {
      typed = Head(typed, room);
      typedLength = room;
    }
  }
  if (typed.empty()) return;
  size_t at = Utf8::Offset(text_, caret_);
  std::string value = text_;
  value.insert(at, typed);
  Replace(std::move(value), caret_ + typedLength);
}

void InputField::OnKeyDown(KeyCode key) {
  if (!focused_) return;
  size_t length = Utf8::Length(text_);
  switch (key) {
    case KeyCode::Backspace:
      if (caret_ > 0) {
        // Removes a whole character: in "aé" with the caret at 2 the offsets are 1 and 3, so two
        // bytes go.
        size_t from = Utf8::Offset(text_, caret_ - 1), to = Utf8::Offset(text_, caret_);
        std::string value = text_;
        value.erase(from, to - from);
        Replace(std::move(value), caret_ - 1);
      }
      break;
    case KeyCode::Delete:
      if (caret_ < length) {
        size_t from = Utf8::Offset(text_, caret_), to = Utf8::Offset(text_, caret_ + 1);
        std::string value = text_;
        value.erase(from, to - from);
        Replace(std::move(value), caret_);
      }
      break;
    case KeyCode::LeftArrow:
      // The check matters because caret_ is unsigned and 0 - 1 would wrap to a huge position. The
      // right arrow needs none, as SetCaretPosition clamps to the end.
      if (caret_ > 0) SetCaretPosition(caret_ - 1);
      break;
    case KeyCode::RightArrow:
      SetCaretPosition(caret_ + 1);
      break;
    case KeyCode::Home:
      SetCaretPosition(0);
      break;
    case KeyCode::End:
      SetCaretPosition(length);
      break;
    case KeyCode::Return:
      // Submit listeners run while the field still has the focus; onEndEdit follows from the
      // deactivation.
      onSubmit.Invoke(text_);
      DeactivateInputField();
      break;
    default:
      break;
  }
}
