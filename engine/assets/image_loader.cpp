/*
 * Supplies the defaults for a loader with no decoding thread: LoadBytesLater decodes at once
 * through the virtual LoadBytes and wraps the result.
 */
#include "engine/assets/image_loader.h"

namespace {

// A picture decoded before it was asked for.
class DecodedPicture : public PendingPicture {
 public:
  explicit DecodedPicture(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}
  bool IsReady() const override { return true; }
  // Moves the texture out, so a second call gives null, just as a failed decode does.
  std::shared_ptr<Texture> Take() override { return std::move(texture_); }

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace

void ImageLoader::DecodeAhead(const std::vector<std::shared_ptr<Texture>>&) {}

std::unique_ptr<PendingPicture> ImageLoader::LoadBytesLater(std::vector<uint8_t> bytes,
                                                            const std::string& name) {
  return std::make_unique<DecodedPicture>(LoadBytes(bytes.data(), bytes.size(), name));
}
