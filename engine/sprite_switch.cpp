/*
 * The switch's value setter, click and drag handlers and refresh all have empty bodies, so calling
 * them changes nothing here.
 */
#include "engine/sprite_switch.h"

void SpriteSwitch::SetValue(float, bool) {}
void SpriteSwitch::OnPointerClick(const PointerEventData&) {}
void SpriteSwitch::OnInitializePotentialDrag(const PointerEventData&) {}
void SpriteSwitch::OnBeginDrag(const PointerEventData&) {}
void SpriteSwitch::OnDrag(const PointerEventData&) {}
void SpriteSwitch::OnEndDrag(const PointerEventData&) {}
void SpriteSwitch::Refresh() {}
