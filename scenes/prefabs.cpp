#include "scenes/prefabs.h"

#include "engine/assets/resources.h"

void RegisterPrefabs() {
  Resources::RegisterPrefab("InternalAd", BuildInternalAd);
  Resources::RegisterText("InternalAd/PromoData", "internal_ad/promo_data.json");
}
