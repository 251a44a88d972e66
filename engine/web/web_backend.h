#pragma once
// The engine's backend in a browser tab: a canvas that fills the page (at the screen's own
// pixel density), drawn with the canvas's 2D context. The page's pointer (mouse, touch and
// pen alike), Escape and the browser's back button become the input model's events, and a
// hidden tab is the app's pause. Frames run on the browser's animation frames; each frame's
// draw list (the graphics on the canvas with their pixels and a digest of what they draw) is
// compared with the one last drawn, and only the areas where they differ are drawn again
// (all of it after a change of size or a return to a visible tab). Main thread only.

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

  // Calls `frame` on every animation frame of the browser, from after the caller returns to
  // the main function until StopFrames. A hidden tab has no animation frames: the frame that
  // tells the app it is paused runs at once.
  static void RunFrames(void (*frame)());
  static void StopFrames();
  // Whether input, a change of the page or work posted to the main thread arrived since the
  // last call: a frame must run even if the engine asked for none yet.
  bool TakeWake();
  void Wake() { woken_ = true; }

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
    int kind = -1;  // -1 colour only, 0 picture, 1 text
    int id = 0;
    int r = 255, g = 255, b = 255, a = 255;
    size_t first = 0;
    int count = 0;
    Rect bounds;          // the pixels it may touch
    uint64_t digest = 0;  // of what it draws, and of the graphic drawn before it
  };

  void BuildList();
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
  bool dirty_ = true;
  bool woken_ = true;
  bool visible_ = true;
  int width_ = 0;
  int height_ = 0;
  uint64_t frame_ = 0;
  uint64_t drawn_ = 0;
};
