#pragma once
// A viewport that the user drags its content through. The content's anchoredPosition moves
// with the pointer; on release it keeps its speed and slows down (inertia). Elastic movement
// lets the content overshoot its bounds while dragged and springs back; Clamped never lets it
// leave them. Pointer speed is measured in canvas units per second of real time.

#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  // The moving child of the viewport; its rectangle gives the scroll bounds.
  GameObject* content = nullptr;
  // The visible area; this object when null.
  GameObject* viewport = nullptr;
  bool horizontal = true;
  bool vertical = false;
  MovementType movementType = MovementType::Elastic;
  // Seconds the elastic spring takes to settle back (roughly).
  float elasticity = 0.1f;
  bool inertia = true;
  // Fraction of the speed kept after one second.
  float decelerationRate = 0.135f;

  Vector2 velocity;
  UIEvent<Vector2> onValueChanged;

  // 0 shows the content's left (bottom) end, 1 its right (top) end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging_; }

  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min;
    Vector2 max;
    Vector2 Size() const { return max - min; }
  };
  RectTransform& ViewTransform() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content must move to be back inside the view, after moving by `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  bool PointerToView(const PointerEventData& data, Vector2& local) const;

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
};
