/*
 * Keeps two process-wide tables by resource path, one of prefabs and one of text file names. A
 * text's name is resolved through Assets::PathOf at each load, so it follows the root and manifest
 * of that moment, and the file is read anew each time.
 */
#include "engine/assets/resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace {

// Built on first use, so registering works even during static initialisation.
std::map<std::string, Prefab>& Prefabs() {
  static std::map<std::string, Prefab> prefabs;
  return prefabs;
}

std::map<std::string, std::string>& Texts() {
  static std::map<std::string, std::string> texts;
  return texts;
}

}  // namespace

namespace Resources {

void RegisterPrefab(const std::string& path, Prefab prefab) {
  Prefabs()[path] = std::move(prefab);
}

void RegisterText(const std::string& path, const std::string& assetFile) {
  Texts()[path] = assetFile;
}

}  // namespace Resources

Prefab LoadPrefab(const std::string& path) {
  auto it = Prefabs().find(path);
  return it == Prefabs().end() ? Prefab{} : it->second;
}

std::optional<std::string> LoadTextResource(const std::string& path) {
  auto it = Texts().find(path);
  if (it == Texts().end()) {
    Debug::LogWarning("no text resource \"{}\"", path);
    return std::nullopt;
  }
  std::string file = Assets::PathOf(it->second);
  // Binary mode keeps the line endings as they are in the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogWarning("cannot read the resource \"{}\" at {}", path, file);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
