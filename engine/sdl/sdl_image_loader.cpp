#include "engine/sdl/sdl_image_loader.h"

#include "engine/core/log.h"

#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

// A texture's picture: a surface, and for one read from a file the file, so that the
// surface can be decoded when first wanted and given back when not.
struct Picture {
  std::string path;  // empty: the surface was handed over and is never given back
  SDL_Surface* surface = nullptr;
  bool failed = false;  // the file did not decode: not tried again
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
};

// Its presence on `native` also marks the picture as ours.
struct PictureDeleter {
  void operator()(void* picture) const { delete static_cast<Picture*>(picture); }
};

Picture* PictureOf(const Texture& texture) {
  if (!texture.native || !std::get_deleter<PictureDeleter>(texture.native)) return nullptr;
  return static_cast<Picture*>(texture.native.get());
}

SDL_Surface* Decode(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Debug::LogError("picture {} cannot be read: {}", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) Debug::LogError("picture {} cannot be converted: {}", path, SDL_GetError());
  return converted;
}

// The size in a PNG file's header (its signature, then the IHDR chunk), without decoding.
bool PngSize(const std::string& path, int& width, int& height) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 8; ++i) {
    if (head[i] != SIGNATURE[i]) return false;
  }
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  auto word = [&head](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
           (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]};
  };
  uint32_t w = word(16);
  uint32_t h = word(20);
  if (w == 0 || h == 0 || w > 65535 || h > 65535) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

SdlImageLoader::SdlImageLoader() {
  IMG_Init(IMG_INIT_PNG);
}

SdlImageLoader::~SdlImageLoader() {
  IMG_Quit();
}

std::shared_ptr<Texture> SdlImageLoader::LoadFile(const std::string& path) {
  int width = 0;
  int height = 0;
  if (PngSize(path, width, height)) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->name = path;
    auto* picture = new Picture{path};
    texture->native = std::shared_ptr<void>(picture, PictureDeleter{});
    return texture;
  }
  SDL_Surface* surface = Decode(path);
  return surface ? FromSurface(surface, path) : nullptr;
}

std::shared_ptr<Texture> SdlImageLoader::LoadBytes(const uint8_t* data, size_t size,
                                                   const std::string& name) {
  if (data == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    Debug::LogError("picture {} cannot be decoded: {} bytes", name, size);
    return nullptr;
  }
  SDL_RWops* bytes = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_Surface* loaded = bytes ? IMG_Load_RW(bytes, 1) : nullptr;
  if (!loaded) {
    Debug::LogError("picture {} cannot be decoded: {}", name, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    Debug::LogError("picture {} cannot be converted: {}", name, SDL_GetError());
    return nullptr;
  }
  return FromSurface(converted, name);
}

std::shared_ptr<Texture> SdlImageLoader::FromSurface(SDL_Surface* surface,
                                                     const std::string& name) {
  auto texture = std::make_shared<Texture>(surface->w, surface->h);
  texture->name = name;
  auto* picture = new Picture{};
  picture->surface = surface;
  texture->native = std::shared_ptr<void>(picture, PictureDeleter{});
  return texture;
}

SDL_Surface* SdlImageLoader::SurfaceOf(const Texture& texture) {
  Picture* picture = PictureOf(texture);
  if (!picture) return nullptr;
  if (!picture->surface && !picture->failed && !picture->path.empty()) {
    picture->surface = Decode(picture->path);
    if (picture->surface &&
        (picture->surface->w != texture.width || picture->surface->h != texture.height)) {
      Debug::LogError("picture {} is not the size its header gave", picture->path);
      SDL_FreeSurface(picture->surface);
      picture->surface = nullptr;
    }
    picture->failed = picture->surface == nullptr;
  }
  return picture->surface;
}

void SdlImageLoader::Release(const Texture& texture) {
  Picture* picture = PictureOf(texture);
  if (!picture || picture->path.empty() || !picture->surface) return;
  SDL_FreeSurface(picture->surface);
  picture->surface = nullptr;
}
