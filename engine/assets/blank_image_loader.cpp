#include "engine/assets/blank_image_loader.h"

std::shared_ptr<Texture> BlankImageLoader::LoadFile(const std::string& path) {
  ++loads_;
  if (missing_.count(path)) return nullptr;
  auto size = sizes_.find(path);
  int w = size == sizes_.end() ? defaultWidth_ : size->second.first;
  int h = size == sizes_.end() ? defaultHeight_ : size->second.second;
  auto texture = std::make_shared<Texture>(w, h);
  texture->name = path;
  return texture;
}
