#pragma once
// Decodes pictures into textures. The SDL backend decodes image files; headless tests use
// BlankImageLoader. Main thread only.

#include "engine/assets/texture.h"

#include <memory>
#include <string>

class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  // The picture at a file path, or nullptr (with the reason logged) when it cannot be read.
  virtual std::shared_ptr<Texture> LoadFile(const std::string& path) = 0;
};
