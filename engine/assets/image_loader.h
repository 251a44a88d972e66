#pragma once
// Decodes pictures into textures. The SDL backend decodes image files and downloaded bytes;
// headless tests use BlankImageLoader. Main thread only; a loader that can decodes bytes on a
// thread of its own (LoadBytesLater), so that a large picture never holds up a frame.

#include "engine/assets/texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A picture being decoded away from the frame. Main thread.
class PendingPicture {
 public:
  virtual ~PendingPicture() = default;
  virtual bool IsReady() const = 0;
  // Once ready: the texture, or nullptr (reason logged) when the bytes did not decode. Once.
  virtual std::shared_ptr<Texture> Take() = 0;
};

class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  // The picture at a file path, or nullptr (with the reason logged) when it cannot be read.
  virtual std::shared_ptr<Texture> LoadFile(const std::string& path) = 0;
  // The picture in `size` bytes at `data` (a downloaded or cached PNG or JPEG), or nullptr
  // (with the reason logged) when they do not decode. `name` labels the texture in logs.
  virtual std::shared_ptr<Texture> LoadBytes(const uint8_t* data, size_t size,
                                             const std::string& name) = 0;
  // As LoadBytes, decoded on another thread where the loader has one; this one decodes at
  // once and is ready when it returns.
  virtual std::unique_ptr<PendingPicture> LoadBytesLater(std::vector<uint8_t> bytes,
                                                         const std::string& name);
  // Decodes, off the frame where the loader can, the pixels of those textures that would be
  // decoded when first drawn (pictures of a popup not yet opened), so that their first
  // drawing costs no decode; they are decoded one after another, on one thread. This one
  // decodes nothing (its textures are decoded when loaded).
  virtual void DecodeAhead(const std::vector<std::shared_ptr<Texture>>& textures);
};
