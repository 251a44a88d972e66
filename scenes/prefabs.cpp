#include "scenes/prefabs.h"

Prefab LoadPrefab(const std::string& path) {
  if (path == "InternalAd") return BuildInternalAd;
  return {};
}
