#pragma once
// One row of a parents' popup: a label on the left and a two-position switch on the right
// that stores its setting through `Slider` (a ButtonSlider).

#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/ui/sprite_switch.h"
#include "scenes/popup_builders.h"

#include <string>

template <typename Slider>
SpriteSwitch* BuildSettingsSwitch(GameObject* panel, const std::string& name,
                                  const std::string& label, float y, float labelX = -230.0f,
                                  float switchX = 330.0f, float labelWidth = 560.0f) {
  using namespace PopupBuilders;
  AddText(Placed(panel, name + "Label", {labelX, y}, {labelWidth, 100.0f}), label, 46,
          TextAnchor::MiddleLeft)
      ->bold = true;
  GameObject* o = Placed(panel, name, {switchX, y}, {220.0f, 120.0f});
  Image* picture = AddImage(o, "switch.off");
  auto* sprite = o->AddComponent<SpriteSwitch>();
  sprite->background = picture;
  sprite->onSprite = Assets::Sprite("switch.on");
  sprite->offSprite = Assets::Sprite("switch.off");
  o->AddComponent<Slider>()->bg = sprite;
  return sprite;
}
