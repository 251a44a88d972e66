#include "engine/sdl/sdl_image_loader.h"

#include "engine/core/log.h"

#include <SDL_image.h>

namespace {

// Frees a texture's surface; its presence on `native` also marks the surface as ours.
struct SurfaceDeleter {
  void operator()(void* surface) const { SDL_FreeSurface(static_cast<SDL_Surface*>(surface)); }
};

}  // namespace

SdlImageLoader::SdlImageLoader() {
  IMG_Init(IMG_INIT_PNG);
}

SdlImageLoader::~SdlImageLoader() {
  IMG_Quit();
}

std::shared_ptr<Texture> SdlImageLoader::LoadFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Debug::LogError("picture {} cannot be read: {}", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    Debug::LogError("picture {} cannot be converted: {}", path, SDL_GetError());
    return nullptr;
  }
  return FromSurface(converted, path);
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
  texture->native = std::shared_ptr<void>(surface, SurfaceDeleter{});
  return texture;
}

SDL_Surface* SdlImageLoader::SurfaceOf(const Texture& texture) {
  if (!texture.native || !std::get_deleter<SurfaceDeleter>(texture.native)) return nullptr;
  return static_cast<SDL_Surface*>(texture.native.get());
}
