/*
 * Turns a logical name into a file path, and that path into a sprite. LoadManifest fills the
 * name-to-file map, PathOf joins the mapped file (or the bare name) to the root, and Sprite passes
 * the result to the installed loader and caches what comes back. One shared state holds it all.
 * The cache is keyed by name alone, so a sprite already cached stays the same when the root,
 * manifest or loader changes, until Clear.
 */
#include "engine/assets/assets.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

struct AssetState {
  ImageLoader* loader = nullptr;
  std::string root = "assets";
  std::map<std::string, std::string> manifest;
  std::map<std::string, Sprite> cache;
  // Names already warned about. This limits logging only; the empty entry in `cache` is what stops
  // repeated loads.
  std::set<std::string> failed;
};

AssetState& State() {
  static AssetState state;
  return state;
}

void ReadEntries(const nlohmann::json& object, std::map<std::string, std::string>& out) {
  for (const auto& [name, value] : object.items()) {
    if (value.is_string()) {
      out[name] = value.get<std::string>();
    } else if (value.is_object()) {
      // "path" wins over "file" when both are strings; an object with neither adds no entry.
      for (const char* key : {"path", "file"}) {
        if (value.contains(key) && value[key].is_string()) {
          out[name] = value[key].get<std::string>();
          break;
        }
      }
    }
  }
}

}  // namespace

namespace Assets {

void SetImageLoader(ImageLoader* loader) {
  State().loader = loader;
}
ImageLoader* GetImageLoader() {
  return State().loader;
}

void SetRoot(const std::string& folder) {
  State().root = folder;
}
const std::string& Root() {
  return State().root;
}

bool LoadManifest(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Debug::LogWarning("asset manifest '{}' cannot be opened", path);
    return false;
  }
  // The last argument turns exceptions off, so malformed JSON comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogWarning("asset manifest '{}' is not a JSON object", path);
    return false;
  }
  std::map<std::string, std::string> entries;
  bool grouped = false;
  for (const char* group : {"images", "sprites"}) {
    if (doc.contains(group) && doc[group].is_object()) {
      ReadEntries(doc[group], entries);
      grouped = true;
    }
  }
  // The top level is read as names only when neither group is an object. A name in both groups
  // keeps its "sprites" file, because that group is read last.
  if (!grouped) ReadEntries(doc, entries);
  for (auto& [name, file] : entries) State().manifest[name] = std::move(file);
  Debug::Log("asset manifest '{}': {} pictures", path, entries.size());
  return true;
}

std::string PathOf(const std::string& name) {
  auto& s = State();
  auto it = s.manifest.find(name);
  std::filesystem::path file = it == s.manifest.end() ? name : it->second;
  // With root "assets", the file "ui/ok.png" gives "assets/ui/ok.png"; an absolute file skips the
  // root.
  if (file.is_absolute() || s.root.empty()) return file.string();
  return (std::filesystem::path(s.root) / file).string();
}

bool Has(const std::string& name) {
  return State().manifest.count(name) > 0;
}

::Sprite Sprite(const std::string& name) {
  auto& s = State();
  if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
  if (!s.loader) {
    // Nothing is cached here, so the name is tried again once a loader is installed.
    if (s.failed.insert(name).second) Debug::LogWarning("no image loader for sprite '{}'", name);
    return {};
  }
  std::string path = PathOf(name);
  auto texture = s.loader->LoadFile(path);
  if (!texture) {
    if (s.failed.insert(name).second)
      Debug::LogWarning("sprite '{}' ({}) cannot be loaded", name, path);
    s.cache[name] = {};  // not tried again every frame
    return {};
  }
  // Set before Whole, which copies the texture's name into the sprite.
  texture->name = name;
  ::Sprite sprite = ::Sprite::Whole(std::move(texture));
  s.cache[name] = sprite;
  return sprite;
}

void Clear() {
  auto& s = State();
  s.manifest.clear();
  s.cache.clear();
  s.failed.clear();
}

}  // namespace Assets
