#pragma once
// Pictures decoded by the browser: a texture's size is known at once (from the file's header,
// or from the table of the pictures served beside the page), its pixels when the browser has
// decoded them (until then it draws nothing, and the frame after is drawn again). The pictures
// served beside the page are fetched by the browser itself when first asked for; any other (a
// downloaded one) is read from the page's file system. Main thread only.

#include "engine/assets/image_loader.h"

#include <map>
#include <string>
#include <utility>

class WebImageLoader : public ImageLoader {
 public:
  // The pictures below the folder `root` that `sizes` lists (path below root -> width and
  // height in pixels) are fetched from `urlPrefix` followed by the same path.
  void ServeFrom(std::string root, std::string urlPrefix,
                 std::map<std::string, std::pair<int, int>> sizes);

  std::shared_ptr<Texture> LoadFile(const std::string& path) override;
  std::shared_ptr<Texture> LoadBytes(const uint8_t* data, size_t size,
                                     const std::string& name) override;

  // The browser's id of a texture this loader made; 0 for any other.
  static int IdOf(const Texture& texture);
  // The handle a texture keeps for a canvas image made elsewhere in the page (the video
  // element's pictures, which have no see-through pixels), drawn as this loader's pictures
  // are; the image is freed with it.
  static std::shared_ptr<void> Adopt(int id);
  // Whether a texture this loader made or adopted is known to have no see-through pixels.
  static bool IsOpaque(const Texture& texture);

 private:
  std::string root_;
  std::string urlPrefix_;
  std::map<std::string, std::pair<int, int>> sizes_;
};
