/*
 * Maps logical asset names to files through a JSON object read by Load, with Resolve falling back
 * to paths inside the folder.
 */
#include "engine/asset_manifest.h"

#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

bool AssetManifest::Load(const std::string& assetsDir) {
  // Set before anything can fail, so that Resolve's fallback works without a list; a failed reload
  // also drops the old entries.
  dir_ = assetsDir;
  entries_.clear();
  std::string file = assetsDir + "/assets.json";
  std::ifstream in(file);
  if (!in) {
    Debug::LogError("asset list {} cannot be read", file);
    return false;
  }
  // The false turns exceptions off; bad JSON comes back as a discarded value.
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Debug::LogError("asset list {} is not a JSON object", file);
    return false;
  }
  for (const auto& [name, path] : json.items()) {
    if (path.is_string()) entries_[name] = path.get<std::string>();
  }
  return true;
}

std::string AssetManifest::Resolve(const std::string& name) const {
  namespace fs = std::filesystem;
  // A listed file is returned without checking that it exists.
  if (auto found = entries_.find(name); found != entries_.end()) return dir_ + "/" + found->second;
  // A relative path stays inside the assets folder.
  fs::path relative(name);
  if (name.empty() || relative.is_absolute()) return "";
  for (const auto& part : relative) {
    if (part == "..") return "";
  }
  std::error_code error;
  fs::path full = fs::path(dir_) / relative;
  if (fs::is_regular_file(full, error)) return full.string();
  return "";
}
