#pragma once
// The list of assets by logical name ("sound.click" -> "sounds/click.ogg"), read from the
// assets folder's assets.json. Backends resolve names through it before they load a file.

#include <map>
#include <string>

class AssetManifest {
 public:
  // Reads `assetsDir`/assets.json. False (and logged) when it is missing or unreadable; names
  // then resolve only as paths relative to the folder.
  bool Load(const std::string& assetsDir);

  // The file for a logical name, or for a path relative to the assets folder that exists;
  // "" when neither.
  std::string Resolve(const std::string& name) const;
  const std::string& Dir() const { return dir_; }
  size_t Count() const { return entries_.size(); }

 private:
  std::string dir_;
  std::map<std::string, std::string> entries_;
};
