#pragma once
// One app's item in the more-apps panel: its promo picture, and a tap that opens its store
// link after a completed hold of the parental gate. Made by the catalogue loader, one per app.
// Main thread.

#include "engine/assets/texture.h"
#include "engine/core/object.h"

#include <memory>
#include <string>

class Button;
class RawImage;

class OtherAppsPromoUIManger : public Component {
 public:
  RawImage* PromoImage = nullptr;
  ::Button* Button = nullptr;

  // Binds the item to one app: a tap (click sound, then the gate) opens `storeLink` as it is (a
  // link the loader has checked to be a market or web link). Without a texture the template's
  // picture stays.
  void LoadPromoImage(std::shared_ptr<Texture> texture, const std::string& storeLink);
};
