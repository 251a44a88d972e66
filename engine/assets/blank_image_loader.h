#pragma once
// An image loader that reads nothing: every path gives a blank texture of a set size (per
// path, or a default). Bytes give a blank texture of the size in their PNG or JPEG header, and
// fail without one. For headless tests.

#include "engine/assets/image_loader.h"

#include <map>
#include <set>
#include <string>

class BlankImageLoader : public ImageLoader {
 public:
  std::shared_ptr<Texture> LoadFile(const std::string& path) override;
  std::shared_ptr<Texture> LoadBytes(const uint8_t* data, size_t size,
                                     const std::string& name) override;

  void SetDefaultSize(int width, int height) { defaultWidth_ = width, defaultHeight_ = height; }
  void SetSize(const std::string& path, int width, int height) { sizes_[path] = {width, height}; }
  // Loading this path fails, as a missing or corrupt file would.
  void SetMissing(const std::string& path) { missing_.insert(path); }
  int LoadCount() const { return loads_; }

 private:
  int defaultWidth_ = 64;
  int defaultHeight_ = 64;
  std::map<std::string, std::pair<int, int>> sizes_;
  std::set<std::string> missing_;
  int loads_ = 0;
};
