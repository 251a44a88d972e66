#pragma once
// The engine's backend in a browser tab: a canvas that fills the page (at the screen's own
// pixel density), drawn with the canvas's 2D context. The page's pointer (mouse, touch and
// pen alike), Escape and the browser's back button become the input model's events, and a
// hidden tab is the app's pause. Frames run when the engine asks for them (on the browser's
// animation frames, or after a timer when the next is due later); each frame's draw list (the
// graphics on the canvas with their pixels and a digest of what they draw) is compared with the one
// last drawn, and only the areas where they differ are drawn again (all of it after a change of
// size or a return to a visible tab). As the desktop's renderer, it tells each canvas whether
// a later one hides it (the player's opaque backdrop over the home screen: nothing below is
// drawn) or dims it (a popup's backdrop), so that what moves there wakes no frames. Main
// thread only.

#include "engine/core/engine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class Graphic;
class Text;

class WebBackend : public EngineBackend {
 public:
  // Told the canvas's size in pixels and its dots per inch whenever they change.
  explicit WebBackend(std::function<void(int width, int height, float dpi)> onScreenMetrics);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Input arrives between frames, straight from the page's events.
  void PollEvents() override {}
  void Render() override;

  // Calls `frame` from after the caller returns to the main function until StopFrames: once
  // at first, then as FrameIn asks, and on input, a change of the page, a picture decoded or
  // work posted to the main thread. A hidden tab has no animation frames: its frames come on
  // timers (which the browser slows down), and the frame that tells the app it is paused runs
  // at once.
  static void RunFrames(void (*frame)());
  static void StopFrames();
  // Asks for the next frame within `seconds` of real time: on the next animation frame when
  // that is sooner than one display frame away, else after a timer. The soonest ask holds
  // until that frame runs; no ask, no frame.
  static void FrameIn(double seconds);
  // Asks for the next frame at once, not on the next animation frame: the last frame drew
  // nothing (it activated a scene, which is first drawn in the frame after), or the app is
  // still on its way to its first screen.
  static void FrameNow();
  void Wake() { FrameIn(0.0); }

  // Frames drawn so far, whole or in part (an unchanged frame is not drawn).
  uint64_t DrawCount() const { return drawn_; }

  // ---- called from the page ----
  void Resize(int width, int height, float dpi);
  void SetVisible(bool visible);
  static WebBackend* Current();

 private:
  struct CachedText {
    int id = 0;
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
  };
  // One graphic of this frame: its triangles (x, y, u, v in pixels and texels) and colour.
  struct Item {
    const Graphic* graphic = nullptr;
    int kind = -1;        // -1 colour only, 0 picture, 1 text
    bool plain = false;   // an image of one colour (no picture)
    bool opaque = false;  // a picture with no see-through pixels (the video's)
    int id = 0;
    int r = 255, g = 255, b = 255, a = 255;
    size_t first = 0;
    int count = 0;
    Rect bounds;          // the pixels it may touch
    uint64_t digest = 0;  // of what it draws, and of the graphic drawn before it
  };

  // Lists what this frame draws, and tells each canvas whether it is covered or dimmed.
  void BuildList();
  // Lists one graphic drawn after `previous`; false when it draws nothing.
  bool ListGraphic(Graphic& graphic, const Graphic* previous, Item& item);
  // Whether an item hides the whole canvas (the player's black backdrop, its video), or dims
  // it (a popup's backdrop: one colour, at least half opaque, over all of it).
  bool Covers(const Item& item) const;
  bool Dims(const Item& item) const;
  bool Spans(const Item& item, const Rect& area) const;
  bool ListText(Text& text, Item& item);
  // The pixel areas where items_ and shown_ differ; empty when they draw the same.
  std::vector<Rect> ChangedAreas() const;
  // Everything, or only what reaches `area` (clipped to it, over black).
  void DrawAll();
  void DrawArea(const Rect& area);
  void DrawBars();
  void DrawItem(const Item& item);
  CachedText* TextFor(const Text& text, int pixelSize, int wrapWidth);
  void Prune();

  std::function<void(int, int, float)> onScreenMetrics_;
  std::vector<Item> items_;
  std::vector<float> vertices_;
  std::unordered_map<std::string, CachedText> texts_;
  std::vector<Item> shown_;  // the list last drawn (its vertices are not kept)
  Rect canvasPixels_;        // where the canvas is on the page, in pixels
  bool dirty_ = true;
  bool visible_ = true;
  int width_ = 0;
  int height_ = 0;
  uint64_t frame_ = 0;
  uint64_t drawn_ = 0;
};
