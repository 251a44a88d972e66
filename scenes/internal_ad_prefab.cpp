#include "ads/networks/internal_ad.h"
#include "scenes/prefabs.h"

std::unique_ptr<GameObject> BuildInternalAd() {
  auto root = GameObject::Create("InternalAd");
  root->AddComponent<InternalAd>();
  return root;
}
