#include "scenes/prefabs.h"

#include "engine/assets/resources.h"

void RegisterPrefabs() {
  Resources::RegisterPrefab("InternalAd", BuildInternalAd);
  Resources::RegisterText("InternalAd/PromoData", "internal_ad/promo_data.json");
  // The long texts parents read.
  Resources::RegisterText("Texts/Help", "texts/help.txt");
  Resources::RegisterText("Texts/FAQ", "texts/faq.txt");
  Resources::RegisterText("Texts/Love", "texts/love.txt");
}
