#pragma once
// A tappable control: a click (press and release on it without dragging) calls the onClick
// listeners. While pressed, its target graphic (by default the Graphic on the same object) is
// tinted pressedColor; when not interactable, disabledColor, and it ignores taps.

#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  UIEvent<> onClick;

  Graphic* targetGraphic = nullptr;
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool IsPressed() const { return pressed_ && inside_; }

  // Runs the click as a tap would (scripts, keyboard activation), if interactable.
  void Press();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;

 private:
  void ApplyTint();

  bool interactable_ = true;
  bool pressed_ = false;
  bool inside_ = false;
};
