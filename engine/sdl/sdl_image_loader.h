#pragma once
// Decodes picture files (PNG and whatever else SDL_image reads) into textures whose backend
// object is an SDL surface; each renderer makes its own GPU texture from it when first drawn.
// A PNG file is read only as far as its size when loaded: its pixels are decoded when first
// asked for (SurfaceOf, or several at once with Prepare), and may be given back (Release) and
// decoded again later. Main thread only; LoadBytesLater decodes on a thread of its own.

#include "engine/assets/image_loader.h"

#include <SDL.h>

#include <memory>
#include <vector>

class SdlImageLoader : public ImageLoader {
 public:
  SdlImageLoader();
  ~SdlImageLoader() override;

  std::shared_ptr<Texture> LoadFile(const std::string& path) override;
  std::shared_ptr<Texture> LoadBytes(const uint8_t* data, size_t size,
                                     const std::string& name) override;
  std::unique_ptr<PendingPicture> LoadBytesLater(std::vector<uint8_t> bytes,
                                                 const std::string& name) override;

  // The decoded surface behind a texture this loader made (ARGB8888), decoding it now if it
  // is not yet; null for another texture, or for a file that cannot be decoded (logged once).
  static SDL_Surface* SurfaceOf(const Texture& texture);
  // Decodes, side by side on worker threads, the pixels of those textures that SurfaceOf
  // would have to decode one after another: the pictures a scene shows first. Returns when
  // all are done; errors are logged as SurfaceOf logs them. Main thread.
  static void Prepare(const std::vector<const Texture*>& textures);
  // The pictures are decoded on one of the app's jobs and handed to their textures on the
  // main thread (a later frame); one drawn before that is decoded where it is drawn.
  void DecodeAhead(const std::vector<std::shared_ptr<Texture>>& textures) override;
  // Frees the decoded pixels of a texture read from a file; they are decoded again when next
  // asked for. Does nothing for any other texture.
  static void Release(const Texture& texture);
  // Wraps a surface (taking it over) as a texture.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, const std::string& name);
};
