#pragma once
// Turns pointer events into handler calls. RaycastAll finds the graphics under a point,
// topmost first; presses, clicks, drags, exits and keyboard focus follow from the hits. One
// per engine (UISystem::events). Main thread only.

#include "engine/core/object.h"
#include "engine/ui/key_code.h"
#include "engine/ui/pointer_event_data.h"

#include <map>
#include <string>
#include <vector>

class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int sortOrder = 0;
  // Position in the draw order (higher is drawn later, on top).
  int depth = 0;
};

class EventSystem {
 public:
  // Pixels a press may move and still count as a tap.
  float pixelDragThreshold = 10.0f;

  // The running engine's event system (nullptr without an engine).
  static EventSystem* current();

  // Every raycast-target graphic under a window pixel, topmost first: canvases by sort order,
  // within a canvas later siblings and children over earlier ones and parents.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

  // The object with keyboard focus.
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object);
  bool IsPointerOverGameObject(int pointerId = 0) const;

  // ---- driven by the input step ----
  void PointerDown(int pointerId, Vector2 position);
  void PointerMove(int pointerId, Vector2 position);
  void PointerUp(int pointerId, Vector2 position);
  void TextInput(const std::string& utf8);
  void KeyDown(KeyCode key);

 private:
  struct Pointer {
    PointerEventData data;
    WeakRef<GameObject> press;
    WeakRef<GameObject> drag;
    WeakRef<GameObject> hovered;  // the object under the pointer whose exit is due
  };
  void UpdateHover(Pointer& p, GameObject* hit);
  void Sync(Pointer& p);

  std::map<int, Pointer> pointers_;
  WeakRef<GameObject> selected_;
};
