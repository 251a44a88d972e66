#pragma once
// A two-position switch: a slider whose value is 0 (off) or 1 (on). A tap toggles it; a drag
// moves the handle with the pointer and, on release, it settles on the side it was dragged
// past half of. The background image shows onSprite or offSprite. onValueChanged is raised
// when the user changes the value (not by SetIsOn with notify false).

#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"

class SpriteSwitch : public Component,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  // Shows onSprite / offSprite.
  Image* background = nullptr;
  ::Sprite onSprite;
  ::Sprite offSprite;
  // Slides along this object's width: anchors at x = 0 when off, 1 when on.
  GameObject* handle = nullptr;
  bool interactable = true;

  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  bool IsOn() const { return value_ >= 0.5f; }
  void SetValue(float value, bool notify = true);
  void SetIsOn(bool on, bool notify = true) { SetValue(on ? 1.0f : 0.0f, notify); }
  void Toggle() { SetIsOn(!IsOn()); }
  // The handle's position while dragged, 0 to 1.
  float HandlePosition() const { return handlePosition_; }

  void OnPointerClick(const PointerEventData& data) override;
  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void Awake() override { Refresh(); }

 private:
  void Refresh();
  float PointerFraction(Vector2 screenPosition) const;

  float value_ = 0.0f;
  float handlePosition_ = 0.0f;
  bool dragging_ = false;
  float dragOffset_ = 0.0f;
};
