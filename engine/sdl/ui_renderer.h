#pragma once
// Draws the canvases with an SDL renderer (a window's or a software one on a surface): the
// canvases by sort order, each one's graphics in draw order, as triangles in window pixels.
// Images and raw images draw their meshes with their texture and colour; text is laid out
// once per text, size, wrap and alignment and kept as a texture while it is in use. The
// bars beside a canvas of another aspect stay black.
//
// Each frame's draw list (the graphics on the canvas, with their triangles in pixels and a
// digest of what they draw) is built once; comparing it with the list last drawn tells which
// areas changed, and a target that keeps its pixels is drawn again only there. Pictures
// become textures when first drawn and give them back after a while off the canvas. Main
// thread only.

#include "engine/assets/texture.h"
#include "engine/sdl/font_library.h"
#include "engine/sdl/text_layout.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
  // Draws what changed since the last Draw or DrawChanges: with `partial` (the target keeps
  // its pixels between frames) only the areas that changed, each clipped and drawn again
  // from the bottom up; otherwise the whole frame. False, with nothing drawn, when nothing
  // changed and `everything` is not asked for.
  bool DrawChanges(bool partial, bool everything);

  // Cached textures, for tests and the benchmark.
  size_t TextureCount() const { return textures_.size(); }
  size_t TextCount() const { return texts_.size(); }
  size_t ScaledCount() const { return scaled_.size(); }
  // Frames drawn so far, whole or in part.
  uint64_t DrawCount() const { return drawn_; }
  // The areas (pixels) the last DrawChanges drew; the whole output after a full draw.
  const std::vector<SDL_Rect>& LastDrawn() const { return lastDrawn_; }

 private:
  struct CachedTexture {
    std::weak_ptr<Texture> source;
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    uint32_t format = 0;
    bool opaque = false;  // every texel has full alpha
    uint64_t listed = 0;  // the last frame whose draw list had it on the canvas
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
    bool changing = false;  // pixels that change (the video), in a streaming texture
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };
  // A graphic of this frame that lies on the canvas: its triangles (in `vertices_`), the
  // pixels they may touch, and a digest of what it draws and of the graphic drawn before it.
  struct DrawItem {
    Graphic* graphic = nullptr;
    CachedText* text = nullptr;  // for text, its laid-out texture
    size_t first = 0;
    int count = 0;
    SDL_Rect bounds{};
    uint64_t digest = 0;
  };

  // Builds this frame's draw list into items_ and vertices_.
  void BuildDrawList();
  // Lists a graphic that lies on the canvas; false for one that draws nothing.
  bool ListGraphic(Graphic& graphic, const Graphic* previous, DrawItem& item);
  bool ListText(Text& text, DrawItem& item);
  // Whether a listed item hides the whole canvas: an opaque upright rectangle over all of it.
  bool Covers(const DrawItem& item) const;
  // Whether a listed item hides all of `area`: an opaque picture or plain colour over it.
  bool Hides(const DrawItem& item, const SDL_Rect& area) const;
  // Whether a listed item dims the whole canvas: a plain colour, at least half opaque, over
  // all of it (a modal's backdrop).
  bool Dims(const DrawItem& item) const;
  // Whether an item is an upright quad over all of `area` drawn with at least this alpha.
  bool Spans(const DrawItem& item, const SDL_Rect& area, int minAlpha) const;
  // The pixel areas where items_ and shown_ differ (none when they draw the same).
  std::vector<SDL_Rect> ChangedAreas() const;
  // The bars and every listed graphic.
  void DrawAll();
  // The listed graphics that reach `area`, clipped to it, over black.
  void DrawItems(const SDL_Rect& area);
  void DrawListed(DrawItem& item);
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
  std::vector<DrawItem> items_;
  std::vector<const Texture*> unmade_;  // listed this frame without a texture made yet
  std::vector<SDL_Vertex> vertices_;
  std::vector<DrawItem> shown_;  // the list last drawn
  int shownWidth_ = -1;
  int shownHeight_ = -1;
  std::vector<SDL_Rect> lastDrawn_;
  // Graphics to draw again whole next frame (see DrawListed); scaledPending_ is how
  // ScaledFor tells it.
  std::unordered_set<const Graphic*> redraw_;
  enum class ScaledPending { None, Later, Made };
  ScaledPending scaledPending_ = ScaledPending::None;
  uint64_t frame_ = 0;  // draw lists built
  uint64_t drawn_ = 0;
  Rect visible_;             // the canvas area, in canvas units
  SDL_Rect canvasPixels_{};  // the canvas area, in pixels
  SDL_Rect clip_{};          // the area being drawn, in pixels
  bool cleared_ = false;     // the canvas area has been cleared (or covered) this frame
};
