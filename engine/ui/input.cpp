/*
 * Connects the platform backend to the UI system's input state. The Push functions wrap each
 * platform event in an InputEvent and append it to the queue, so nothing reaches a handler during
 * the push. The Get functions read the key and pointer sets kept in the same InputState, which
 * change apart from the pushes.
 */
#include "engine/ui/input.h"

#include "engine/ui/ui_system.h"

namespace {

void Push(InputEvent e) {
  // Events keep their order of arrival. Without a UI system the event is dropped.
  if (UISystem* ui = UISystem::Get()) ui->input.queue.push_back(std::move(e));
}

InputEvent Pointer(InputEvent::Kind kind, float x, float y, int pointerId) {
  InputEvent e;
  e.kind = kind;
  e.position = {x, y};
  e.pointerId = pointerId;
  return e;
}

InputEvent Key(InputEvent::Kind kind, KeyCode key, bool repeat = false) {
  InputEvent e;
  e.kind = kind;
  e.key = key;
  e.repeat = repeat;
  return e;
}

// Uses Peek so that merely asking about input does not start a UI system; the readers then answer
// false or a zero position.
const InputState* State() {
  UISystem* ui = UISystem::Peek();
  return ui ? &ui->input : nullptr;
}

}  // namespace

namespace Input {

void PushPointerDown(float x, float y, int pointerId) {
  Push(Pointer(InputEvent::Kind::PointerDown, x, y, pointerId));
}
void PushPointerMove(float x, float y, int pointerId) {
  Push(Pointer(InputEvent::Kind::PointerMove, x, y, pointerId));
}
void PushPointerUp(float x, float y, int pointerId) {
  Push(Pointer(InputEvent::Kind::PointerUp, x, y, pointerId));
}
void PushTextInput(const std::string& utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = utf8;
  Push(std::move(e));
}
void PushKeyDown(KeyCode key, bool repeat) {
  Push(Key(InputEvent::Kind::KeyDown, key, repeat));
}
void PushKeyUp(KeyCode key) {
  Push(Key(InputEvent::Kind::KeyUp, key));
}
void PushBackKey() {
  // Both halves are queued together, so the key is not left held.
  PushKeyDown(KeyCode::Escape);
  PushKeyUp(KeyCode::Escape);
}
void PushApplicationPause(bool paused) {
  InputEvent e;
  e.kind = paused ? InputEvent::Kind::Pause : InputEvent::Kind::Resume;
  Push(std::move(e));
}
void PushCloseRequest() {
  InputEvent e;
  e.kind = InputEvent::Kind::CloseAsked;
  Push(std::move(e));
}
void PushQuit() {
  InputEvent e;
  e.kind = InputEvent::Kind::Quit;
  Push(std::move(e));
}

bool GetKeyDown(KeyCode key) {
  const InputState* s = State();
  return s && s->downThisFrame.count(key) > 0;
}
bool GetKey(KeyCode key) {
  const InputState* s = State();
  // The second test catches a key that went down this frame but is no longer in the held set, as
  // with a quick tap.
  return s && (s->held.count(key) > 0 || s->downThisFrame.count(key) > 0);
}
bool GetKeyUp(KeyCode key) {
  const InputState* s = State();
  return s && s->upThisFrame.count(key) > 0;
}
bool GetMouseButtonDown(int button) {
  const InputState* s = State();
  // Only button 0 is tracked; other buttons give false.
  return button == 0 && s && s->pointerDownThisFrame;
}
bool GetMouseButton(int button) {
  const InputState* s = State();
  return button == 0 && s && (s->pointerHeld || s->pointerDownThisFrame);
}
bool GetMouseButtonUp(int button) {
  const InputState* s = State();
  return button == 0 && s && s->pointerUpThisFrame;
}
Vector2 mousePosition() {
  const InputState* s = State();
  return s ? s->pointerPosition : Vector2{};
}
bool IsTextInputActive() {
  UISystem* ui = UISystem::Peek();
  // True for whatever object is selected, since the event system selects only objects with a
  // select handler.
  return ui && ui->events.currentSelectedGameObject() != nullptr;
}

Event<>& onCloseAsked() {
  // Static because a reference is returned: listeners may still be added to it after the call.
  static Event<> fallback;  // only without an engine; nothing raises it
  UISystem* ui = UISystem::Get();
  return ui ? ui->closeAsked : fallback;
}

Event<>& onBackKey() {
  static Event<> fallback;  // only without an engine; nothing raises it
  UISystem* ui = UISystem::Get();
  return ui ? ui->backKey : fallback;
}

}  // namespace Input
