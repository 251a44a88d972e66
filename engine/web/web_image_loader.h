#pragma once
// Pictures decoded by the browser (createImageBitmap): a texture's size comes from its file's
// header at once, its pixels when the browser has decoded them (until then it draws nothing,
// and the frame after is drawn again). Main thread only.

#include "engine/assets/image_loader.h"

class WebImageLoader : public ImageLoader {
 public:
  std::shared_ptr<Texture> LoadFile(const std::string& path) override;
  std::shared_ptr<Texture> LoadBytes(const uint8_t* data, size_t size,
                                     const std::string& name) override;

  // The browser's id of a texture this loader made; 0 for any other.
  static int IdOf(const Texture& texture);
  // The handle a texture keeps for a canvas image made elsewhere in the page (the video
  // element's pictures), drawn as this loader's pictures are; the image is freed with it.
  static std::shared_ptr<void> Adopt(int id);
};
