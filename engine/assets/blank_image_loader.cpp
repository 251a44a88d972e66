/*
 * Makes textures that carry a size but no pixels, taking the size from the tables the setters fill
 * (LoadFile) or from the picture's own header (LoadBytes).
 */
#include "engine/assets/blank_image_loader.h"

#include "engine/assets/picture_header.h"
#include "engine/core/log.h"

std::shared_ptr<Texture> BlankImageLoader::LoadFile(const std::string& path) {
  // Counted before any check, so failed loads count too.
  ++loads_;
  // Tested before the sizes, so a path marked missing fails even if it has a set size.
  if (missing_.count(path)) return nullptr;
  auto size = sizes_.find(path);
  int w = size == sizes_.end() ? defaultWidth_ : size->second.first;
  int h = size == sizes_.end() ? defaultHeight_ : size->second.second;
  auto texture = std::make_shared<Texture>(w, h);
  texture->name = path;
  return texture;
}

std::shared_ptr<Texture> BlankImageLoader::LoadBytes(const uint8_t* data, size_t size,
                                                     const std::string& name) {
  ++loads_;
  std::optional<PictureHeader> header = ReadPictureHeader(data, size);
  if (!header) {
    Debug::LogError("picture {} cannot be decoded: not a PNG or JPEG", name);
    return nullptr;
  }
  auto texture =
      std::make_shared<Texture>(static_cast<int>(header->width), static_cast<int>(header->height));
  texture->name = name;
  return texture;
}
