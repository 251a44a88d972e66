#pragma once
// Pictures as the UI sees them. A Texture is an opaque handle with a size; the backend that
// made it keeps its own GPU object in `native`. A texture may instead (or as well) carry a CPU
// pixel buffer, which the renderer uploads whenever `version` changes (the video picture).
// A Sprite is a rectangle of a texture. Main thread only.

#include "engine/core/math.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class PixelFormat {
  None,
  RGBA32,  // R, G, B, A bytes
  BGRX32,  // B, G, R, X bytes (what the video decoder writes)
};

class Texture {
 public:
  Texture(int width, int height) : id(NextId()), width(width), height(height) {}

  // Unique for the process; a renderer may key its caches on it.
  const uint64_t id;
  int width = 0;
  int height = 0;
  // Where the picture came from, for logs (an asset name or a path).
  std::string name;

  // CPU pixels: `pitch` bytes per row, `height` rows. Empty when the picture lives only in
  // the backend.
  PixelFormat format = PixelFormat::None;
  int pitch = 0;
  std::vector<uint8_t> pixels;
  // Bumped by SetPixels; the renderer re-uploads when it differs from what it last saw.
  uint64_t version = 0;

  // The backend's object for this texture (an SDL_Texture, a surface...); the engine never
  // looks inside. Freed with the texture.
  std::shared_ptr<void> native;

  // Replaces the CPU pixels (resizing the texture if the size changed).
  void SetPixels(int newWidth, int newHeight, int newPitch, PixelFormat newFormat,
                 std::vector<uint8_t> data) {
    width = newWidth;
    height = newHeight;
    pitch = newPitch;
    format = newFormat;
    pixels = std::move(data);
    ++version;
  }
  // A picture that lives only in the backend (`handle`, kept in `native`) and has changed.
  void SetNative(int newWidth, int newHeight, std::shared_ptr<void> handle) {
    width = newWidth;
    height = newHeight;
    native = std::move(handle);
    ++version;
  }
  bool HasPixels() const { return format != PixelFormat::None && !pixels.empty(); }

 private:
  // Atomic: a picture decoded on a loader's thread may be made into a texture there.
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
  }
};

// A picture to draw: a rectangle (in texels, y down from the top of the texture) of a texture.
// An empty sprite (no texture) draws as a plain rectangle in the graphic's colour.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;
  std::string name;

  static Sprite Whole(std::shared_ptr<Texture> texture) {
    Sprite s;
    if (texture) {
      s.rect = {0.0f, 0.0f, static_cast<float>(texture->width),
                static_cast<float>(texture->height)};
      s.name = texture->name;
    }
    s.texture = std::move(texture);
    return s;
  }
  bool IsValid() const { return texture != nullptr; }
  explicit operator bool() const { return IsValid(); }
  // Width over height; 1 for an empty sprite.
  float Aspect() const { return rect.height > 0.0f ? rect.width / rect.height : 1.0f; }

  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.texture == b.texture && a.rect == b.rect;
  }
};
