#pragma once
// The queue between the backend and the frame, and the per-frame key state that
// Input::GetKeyDown reads. Part of UISystem.

#include "engine/core/math.h"
#include "engine/ui/key_code.h"

#include <set>
#include <string>
#include <vector>

struct InputEvent {
  enum class Kind {
    PointerDown,
    PointerMove,
    PointerUp,
    Text,
    KeyDown,
    KeyUp,
    Pause,
    Resume,
    // The window's close button: the app decides (it asks the way out behind the gate).
    CloseAsked,
    Quit
  };
  Kind kind = Kind::PointerMove;
  int pointerId = 0;
  Vector2 position;
  KeyCode key = KeyCode::None;
  bool repeat = false;
  std::string text;
};

struct InputState {
  std::vector<InputEvent> queue;
  std::set<KeyCode> held;
  std::set<KeyCode> downThisFrame;
  std::set<KeyCode> upThisFrame;
  bool pointerDownThisFrame = false;
  bool pointerUpThisFrame = false;
  bool pointerHeld = false;
  Vector2 pointerPosition;
};
