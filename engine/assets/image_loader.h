#pragma once
// Decodes pictures into textures. The SDL backend decodes image files and downloaded bytes;
// headless tests use BlankImageLoader. Main thread only.

#include "engine/assets/texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  // The picture at a file path, or nullptr (with the reason logged) when it cannot be read.
  virtual std::shared_ptr<Texture> LoadFile(const std::string& path) = 0;
  // The picture in `size` bytes at `data` (a downloaded or cached PNG or JPEG), or nullptr
  // (with the reason logged) when they do not decode. `name` labels the texture in logs.
  virtual std::shared_ptr<Texture> LoadBytes(const uint8_t* data, size_t size,
                                             const std::string& name) = 0;
};
