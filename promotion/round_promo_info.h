#pragma once
// One promoted app of the round promo, set up in the scene.

#include "engine/assets/texture.h"

#include <string>
#include <vector>

struct RoundPromoInfo {
  // The store id handed to the store link helper.
  std::string marketId;
  // Shown in the round icon.
  Sprite iconSprite;
  // Shown in the panel, one at a time.
  std::vector<Sprite> splashImage;
};
