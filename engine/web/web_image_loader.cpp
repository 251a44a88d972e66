#include "engine/web/web_image_loader.h"

#include "engine/assets/picture_header.h"
#include "engine/core/log.h"
#include "engine/web/web_calls.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The browser's image behind a texture, given back with the texture. The deleter's type
// tells this loader's textures from any other's.
struct BrowserImage {
  int id = 0;
};
struct BrowserImageDeleter {
  void operator()(BrowserImage* image) const {
    if (image->id) rb_web_image_free(image->id);
    delete image;
  }
};

}  // namespace

std::shared_ptr<Texture> WebImageLoader::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogWarning("picture '{}' cannot be read", path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return LoadBytes(bytes.data(), bytes.size(), path);
}

std::shared_ptr<Texture> WebImageLoader::LoadBytes(const uint8_t* data, size_t size,
                                                   const std::string& name) {
  std::optional<PictureHeader> header = ReadPictureHeader(data, size);
  if (!header) {
    Debug::LogWarning("picture '{}' is not a PNG or JPEG picture", name);
    return nullptr;
  }
  auto texture =
      std::make_shared<Texture>(static_cast<int>(header->width), static_cast<int>(header->height));
  texture->name = name;
  auto* image = new BrowserImage{rb_web_image_new(data, static_cast<int>(size))};
  texture->native = std::shared_ptr<BrowserImage>(image, BrowserImageDeleter{});
  return texture;
}

std::shared_ptr<void> WebImageLoader::Adopt(int id) {
  return std::shared_ptr<BrowserImage>(new BrowserImage{id}, BrowserImageDeleter{});
}

int WebImageLoader::IdOf(const Texture& texture) {
  if (!texture.native || !std::get_deleter<BrowserImageDeleter>(texture.native)) return 0;
  return static_cast<const BrowserImage*>(texture.native.get())->id;
}
