/*
 * Gives ScrollRect's drag, update, disable and position methods empty bodies: calls to them change
 * nothing, and the position read back is a value-initialised Vector2.
 */
#include "engine/scroll_rect.h"

Vector2 ScrollRect::normalizedPosition() const { return {}; }
void ScrollRect::SetNormalizedPosition(Vector2) {}
void ScrollRect::SetHorizontalNormalizedPosition(float) {}
void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {}
void ScrollRect::OnBeginDrag(const PointerEventData&) {}
void ScrollRect::OnDrag(const PointerEventData&) {}
void ScrollRect::OnEndDrag(const PointerEventData&) {}
void ScrollRect::Update() {}
void ScrollRect::OnDisable() {}
