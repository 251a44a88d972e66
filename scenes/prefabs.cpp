#include "scenes/prefabs.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

Prefab LoadPrefab(const std::string& path) {
  if (path == "InternalAd") return BuildInternalAd;
  return {};
}

std::optional<std::string> LoadTextResource(const std::string& path) {
  static const std::map<std::string, std::string> files = {
      {"InternalAd/PromoData", "internal_ad/promo_data.json"},
  };
  auto it = files.find(path);
  if (it == files.end()) {
    Debug::LogWarning("no text resource \"{}\"", path);
    return std::nullopt;
  }
  std::string file = Assets::PathOf(it->second);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogWarning("cannot read the resource \"{}\" at {}", path, file);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
