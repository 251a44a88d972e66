#pragma once
// Input as the app sees it. The backend pushes events (window pixels, y down) as they arrive;
// the frame's input step dispatches them to the UI and updates the key state, so
// GetKeyDown(key) is true during the frame in which the key went down. Main thread only.

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/ui/key_code.h"

#include <string>

namespace Input {

// ---- fed by the backend (mouse and touch alike) ----
void PushPointerDown(float x, float y, int pointerId = 0);
void PushPointerMove(float x, float y, int pointerId = 0);
void PushPointerUp(float x, float y, int pointerId = 0);
// UTF-8 text typed (already composed by the platform's input method).
void PushTextInput(const std::string& utf8);
// `repeat` marks the platform's auto-repeat, which GetKeyDown ignores and text fields use.
void PushKeyDown(KeyCode key, bool repeat = false);
void PushKeyUp(KeyCode key);
// The phone's back key: Escape going down and up.
void PushBackKey();
void PushApplicationPause(bool paused);
// The window's close button: onCloseAsked hears it (quits when nobody listens).
void PushCloseRequest();
// Leaves at once (the system asked: a signal, the session ending).
void PushQuit();

// ---- read by the app ----
bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
bool GetKeyUp(KeyCode key);
// The primary pointer (button 0 / the first finger).
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();
// Whether a text field has focus (the backend turns the on-screen keyboard or IME on).
bool IsTextInputActive();

// Raised in the input step when Escape (the back key) goes down, before Update.
Event<>& onBackKey();
// Raised in the input step when the window's close button was pressed.
Event<>& onCloseAsked();

}  // namespace Input
