#pragma once
// A canvas on a root object: the UI below it is laid out at 1920 x 1080 reference units and
// scaled to the window keeping its aspect, centred, with bars on the two spare sides.
// Canvases draw in sortOrder (higher on top; equal orders keep the roots' order, scene roots
// before persistent ones). Screen pixels have y down from the window's top; canvas units
// have y up from the canvas's bottom.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <cstdint>
#include <optional>
#include <vector>

class Graphic;

class Canvas : public Component {
 public:
  static constexpr Vector2 referenceResolution{1920.0f, 1080.0f};

  int sortOrder = 0;

  // Window pixels per canvas unit.
  static float ScaleFactor();
  // The window area the canvas covers, in pixels (x, y of its top-left corner).
  static Rect ScreenRect();
  static Vector2 ScreenToCanvas(Vector2 pixel);
  static Vector2 CanvasToScreen(Vector2 point);

  // Active, enabled canvases on the live roots, in draw order (bottom first).
  static std::vector<Canvas*> AllInDrawOrder();
  // The graphics below this canvas in draw order (parents before children, earlier siblings
  // first): active in hierarchy and enabled. Given the visible part of the canvas, a branch
  // whose transform bounds its drawing (RectTransform::boundsDrawing) and lies wholly outside
  // it is left out, without a look at what it holds.
  std::vector<Graphic*> GraphicsInDrawOrder(std::optional<Rect> visible = std::nullopt) const;

  // Set by a renderer each frame it lists what it draws: whether a graphic of a later canvas
  // hides this whole canvas (a full-screen player over the home screen).
  void SetCovered(bool covered);
  // Whether this canvas was wholly hidden in the last frame's drawing; false when the last
  // frame drew nothing (headless) and so cannot tell.
  bool IsCovered() const;
  // Set by a renderer each frame it lists what it draws: the topmost graphic of this canvas
  // that dims all of it (a modal's backdrop: a plain colour, at least half opaque, over the
  // whole canvas), or null; and whether such a backdrop on a later canvas dims this one.
  void SetBackdrop(const Graphic* backdrop, bool dimmedByLater);
  // Whether `object` is drawn before a backdrop the last frame's drawing found (and is
  // neither in it nor holds it): the home screen behind an open popup. False when there was
  // none or the last frame drew nothing.
  bool IsBehindBackdrop(const GameObject* object) const;
  // The canvas that `object` is drawn on; null for one on none.
  static Canvas* Of(const GameObject* object);

 protected:
  // The canvas root always spans the whole canvas.
  void Awake() override;

 private:
  uint64_t coveredFrame_ = 0;  // the frame whose drawing found it covered (0: none)
  WeakRef<GameObject> backdrop_;
  uint64_t backdropFrame_ = 0;  // the frame whose drawing found backdrop_ (0: none)
  uint64_t dimmedFrame_ = 0;    // the frame whose drawing found a later canvas's (0: none)
};
