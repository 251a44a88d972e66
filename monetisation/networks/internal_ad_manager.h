#pragma once
// A second promo panel over the built-in promo list "InternalAd/PromoData": LoadData reads
// the list, Show puts a random promo's picture on the panel, OnClick opens that promo's store
// page, OnClose hides the panel. Nothing in the app shows it yet. Main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "promotion/promo_records.h"

struct PromoData {
  // The store id (a setting named by the list is resolved to its value).
  std::string marketUrl;
  ::Sprite panelSprite;
};

class InternalAdManager : public Component {
 public:
  void LoadData();
  void Show();
  void OnClick();
  void OnClose();

  PromoJsonDatas promoJsonDatas;
  std::vector<PromoData> promoData;
  Image* panelImage = nullptr;
  std::function<void()> onPanelClosed;
  GameObject* panelObject = nullptr;
  int32_t currentElement = -1;
  std::string jsonPath = "InternalAd/PromoData";
};
