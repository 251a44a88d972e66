#pragma once
// One pointer (the mouse, or a finger) as the handlers see it. Positions are window pixels.

#include "engine/core/math.h"

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  // Pixels moved since the previous event of this pointer.
  Vector2 delta;
  Vector2 pressPosition;
  // The topmost object under the pointer (nullptr over nothing).
  GameObject* pointerCurrentRaycast = nullptr;
  // The object that received the press and may receive the click.
  GameObject* pointerPress = nullptr;
  // The object that receives the drag.
  GameObject* pointerDrag = nullptr;
  bool pressed = false;
  bool dragging = false;
  // Still a tap: it has not moved past the drag threshold.
  bool eligibleForClick = false;
  // The position in canvas units.
  Vector2 CanvasPosition() const;
};
