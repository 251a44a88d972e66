/*
 * Turns picture files and bytes into textures whose size is known before the browser has decoded
 * their pixels. LoadFile takes the size from the table given to ServeFrom when that table lists
 * the path; otherwise it reads the file and passes the bytes to LoadBytes, which reads the size
 * from the picture's header. Both end in TextureOf, which hangs the browser image's id on the
 * texture's native handle. IdOf and IsOpaque later recognise that handle by its deleter type.
 */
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
  bool opaque = false;
};
struct BrowserImageDeleter {
  // An id of 0 stands for no browser image, so only the record itself is deleted then.
  void operator()(BrowserImage* image) const {
    if (image->id) rb_web_image_free(image->id);
    delete image;
  }
};

std::shared_ptr<Texture> TextureOf(int width, int height, const std::string& name, int id) {
  auto texture = std::make_shared<Texture>(width, height);
  texture->name = name;
  texture->native =
      std::shared_ptr<BrowserImage>(new BrowserImage{id, false}, BrowserImageDeleter{});
  return texture;
}

}  // namespace

void WebImageLoader::ServeFrom(std::string root, std::string urlPrefix,
                               std::map<std::string, std::pair<int, int>> sizes) {
  root_ = std::move(root);
  // The closing slash keeps a sibling folder from matching: root "pics" becomes "pics/", which
  // "pics2/a.png" does not start with.
  if (!root_.empty() && root_.back() != '/') root_ += '/';
  urlPrefix_ = std::move(urlPrefix);
  sizes_ = std::move(sizes);
}

std::shared_ptr<Texture> WebImageLoader::LoadFile(const std::string& path) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
  // path below the root that the table does not list falls through to the file system.
  if (!root_.empty() && path.rfind(root_, 0) == 0) {
    auto served = sizes_.find(path.substr(root_.size()));
    if (served != sizes_.end()) {
      std::string url = urlPrefix_ + served->first;
      return TextureOf(served->second.first, served->second.second, path,
                       rb_web_image_url(url.c_str()));
    }
  }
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
  return TextureOf(static_cast<int>(header->width), static_cast<int>(header->height), name,
                   rb_web_image_new(data, static_cast<int>(size)));
}

std::shared_ptr<void> WebImageLoader::Adopt(int id) {
  return std::shared_ptr<BrowserImage>(new BrowserImage{id, true}, BrowserImageDeleter{});
}

bool WebImageLoader::IsOpaque(const Texture& texture) {
  // The deleter check must come before the cast: a native handle of another kind holds no
  // BrowserImage, and reading it as one would be undefined.
  if (!texture.native || !std::get_deleter<BrowserImageDeleter>(texture.native)) return false;
  return static_cast<const BrowserImage*>(texture.native.get())->opaque;
}

int WebImageLoader::IdOf(const Texture& texture) {
  if (!texture.native || !std::get_deleter<BrowserImageDeleter>(texture.native)) return 0;
  return static_cast<const BrowserImage*>(texture.native.get())->id;
}
