#pragma once
// Draws the canvases with an SDL renderer (a window's or a software one on a surface): the
// canvases by sort order, each one's graphics in draw order, as triangles in window pixels.
// Images and raw images draw their meshes with their texture and colour; text is laid out
// once per text, size, wrap and alignment and kept as a texture while it is in use. The
// bars beside a canvas of another aspect stay black. Main thread only.

#include "engine/assets/texture.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/text_layout.h"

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
  // A digest of what Draw would draw now (every visible graphic's triangles, colour, picture
  // and its version, text, and the output size): equal digests draw equal frames.
  uint64_t Signature() const;

  // Cached textures, for tests and the benchmark.
  size_t TextureCount() const { return textures_.size(); }
  size_t TextCount() const { return texts_.size(); }
  size_t ScaledCount() const { return scaled_.size(); }
  // Frames drawn so far.
  uint64_t DrawCount() const { return frame_; }

 private:
  struct CachedTexture {
    std::weak_ptr<Texture> source;
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    uint32_t format = 0;
    bool opaque = false;  // every texel has full alpha
  };
  // A picture scaled once to the size it is drawn at.
  struct ScaledKey {
    uint64_t texture;
    int x, y, w, h;  // the texels drawn
    int width, height;
    friend auto operator<=>(const ScaledKey&, const ScaledKey&) = default;
  };
  struct CachedScaled {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t firstSeen = 0;
    uint64_t lastUsed = 0;
    bool failed = false;
  };
  // What a graphic draws from: the texture, and for a decoded picture its surface.
  struct DrawSource {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    uint64_t id = 0;
    bool opaque = false;
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };

  void DrawGraphic(Graphic& graphic);
  void DrawText(Text& text);
  // Clears the canvas area to black, once per frame, before anything that does not cover it.
  void ClearOnce();
  void RenderMesh(const DrawSource& source, SDL_Vertex* vertices, int count);
  const CachedScaled* ScaledFor(const DrawSource& source, const SDL_Rect& src,
                                const SDL_FRect& dst);
  DrawSource SourceFor(const std::shared_ptr<Texture>& texture);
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
  std::map<ScaledKey, CachedScaled> scaled_;
  uint64_t frame_ = 0;
  Rect visible_;          // the canvas area, in canvas units
  SDL_Rect clip_{};       // the canvas area, in pixels
  bool cleared_ = false;  // the canvas area has been cleared (or covered) this frame
};
