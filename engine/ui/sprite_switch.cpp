#include "engine/ui/sprite_switch.h"

#include "engine/ui/canvas.h"

void SpriteSwitch::Refresh() {
  if (background && !background->IsDestroyed()) {
    const ::Sprite& shown = IsOn() ? onSprite : offSprite;
    if (shown) background->sprite = shown;
  }
  if (handle && !handle->IsDestroyed()) {
    // Anchor and pivot together keep the handle inside the track at both ends.
    RectTransform& t = handle->transform;
    t.anchorMin.x = t.anchorMax.x = t.pivot.x = handlePosition_;
  }
}

void SpriteSwitch::SetValue(float value, bool notify) {
  float settled = value >= 0.5f ? 1.0f : 0.0f;
  bool changed = settled != value_;
  value_ = settled;
  handlePosition_ = settled;
  Refresh();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float SpriteSwitch::PointerFraction(Vector2 screenPosition) const {
  auto local = transform().WorldToLocal(Canvas::ScreenToCanvas(screenPosition));
  Rect r = transform().rect();
  if (!local || r.width <= 0.0f) return handlePosition_;
  return (local->x - r.x) / r.width;
}

void SpriteSwitch::OnPointerClick(const PointerEventData&) {
  if (interactable) Toggle();
}

void SpriteSwitch::OnInitializePotentialDrag(const PointerEventData&) {}

void SpriteSwitch::OnBeginDrag(const PointerEventData& data) {
  if (!interactable) return;
  dragging_ = true;
  // Grabbing the handle off its centre does not make it jump.
  // Measured from the press: the drag only starts once past the threshold.
  dragOffset_ = handlePosition_ - PointerFraction(data.pressPosition);
}

void SpriteSwitch::OnDrag(const PointerEventData& data) {
  if (!dragging_) return;
  handlePosition_ = Mathf::Clamp01(PointerFraction(data.position) + dragOffset_);
  Refresh();
}

void SpriteSwitch::OnEndDrag(const PointerEventData& data) {
  if (!dragging_) return;
  OnDrag(data);
  dragging_ = false;
  SetValue(handlePosition_ >= 0.5f ? 1.0f : 0.0f);
}
