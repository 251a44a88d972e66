/*
 * Publishes the living component as the shared instance and draws entries from its list by random
 * index, with equal chances.
 */
#include "promotion/promo_asset.h"

#include "foundation/app_random.h"

void PromoAsset::Awake() {
  Instance = this;
}

void PromoAsset::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

const PromoInfo* PromoAsset::GetPromo() const {
  if (promoInfo.empty()) return nullptr;
  int32_t index = AppRandom::Range(0, static_cast<int32_t>(promoInfo.size()));
  // The pointer leads into promoInfo itself, so changing that list can leave it dangling.
  return &promoInfo[static_cast<size_t>(index)];
}
