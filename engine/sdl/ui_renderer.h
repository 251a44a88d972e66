#pragma once
// Draws the canvases with an SDL renderer (a window's or a software one on a surface): the
// canvases by sort order, each one's graphics in draw order, as triangles in window pixels.
// Images and raw images draw their meshes with their texture and colour; text is laid out
// once per text, size, wrap and alignment and kept as a texture while it is in use. The
// bars beside a canvas of another aspect stay black. Main thread only.

#include "engine/sdl/font_library.h"
#include "engine/sdl/text_layout.h"
#include "engine/texture.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Graphic;
class Text;

class UIRenderer {
 public:
  // `renderer` must outlive this; the fonts are shared by every renderer of the process.
  UIRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Clears to black and draws every canvas; does not present.
  void Draw();

  // Cached textures, for tests and the benchmark.
  size_t TextureCount() const { return textures_.size(); }
  size_t TextCount() const { return texts_.size(); }

 private:
  struct CachedTexture {
    std::weak_ptr<Texture> source;
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    uint32_t format = 0;
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };

  void DrawGraphic(Graphic& graphic);
  void DrawText(Text& text);
  bool DrawAsRect(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, SDL_Color color);
  void InsetUv(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices);
  SDL_Texture* TextureFor(const std::shared_ptr<Texture>& texture);
  CachedText* TextFor(const Text& text, int pixelSize, int wrapWidth);
  void Prune();

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  TextLayout layout_;
  std::unordered_map<uint64_t, CachedTexture> textures_;
  std::unordered_map<std::string, CachedText> texts_;
  uint64_t frame_ = 0;
};
