#pragma once
// Where an object sits on the canvas, relative to its parent's rectangle. Units are canvas
// units of the 1920 x 1080 reference resolution; y grows upwards, as on the canvas.
//
// Spaces: an object's local space has its origin at its pivot; its rectangle in that space is
// rect(). "World" means canvas space: (0, 0) is the canvas's lower-left corner, (1920, 1080)
// its upper-right. A root object's parent rectangle is the whole canvas.

#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <optional>

class GameObject;

constexpr float CANVAS_WIDTH = 1920.0f;
constexpr float CANVAS_HEIGHT = 1080.0f;

struct RectTransform {
  // Anchors as fractions of the parent's rectangle; equal anchors pin a point.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // The point of this rectangle that sits at the anchored position, as fractions of its size.
  Vector2 pivot{0.5f, 0.5f};
  // Offset of the pivot from the anchor point (between the anchors when they differ).
  Vector2 anchoredPosition{0.0f, 0.0f};
  // Size added to the distance between the anchors.
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector3 localScale{1.0f, 1.0f, 1.0f};
  // Degrees about the z axis, counter-clockwise.
  float localRotation = 0.0f;
  // A promise that everything drawn on this object and below it lies within its rectangle,
  // so that the renderer may pass the whole branch by while the rectangle is off the canvas
  // (a long row's scrolled-away cards).
  bool boundsDrawing = false;
  // A promise that the active children stand left to right in child order, each bounding its
  // drawing (a row of cards): a pass over the visible part of the canvas visits only the
  // children in view (from where the last pass found the first one), not all of them.
  bool childrenInARow = false;
  // Where the last such pass found the first child in view; kept by the renderer's pass.
  mutable size_t firstInView = 0;

  RectTransform() = default;
  // A copy has no object: it is laid out as a root. Assigning keeps this transform's object.
  RectTransform(const RectTransform& other);
  RectTransform& operator=(const RectTransform& other);

  // Stretches to fill the parent with the given corner insets.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {(left - right) / 2.0f, (bottom - top) / 2.0f};
    sizeDelta = {-(left + right), -(bottom + top)};
  }

  GameObject* gameObject() const { return owner_; }

  // This rectangle in its own local space (origin at the pivot).
  Rect rect() const;
  Vector2 Size() const { return rect().Size(); }
  // The lower-left and upper-right corners relative to the anchors.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Changes sizeDelta so that the rectangle has this size under the current anchors.
  void SetSize(Vector2 size);

  // The pivot's position in the parent's local space.
  Vector2 LocalPosition() const;
  // Local space -> parent's local space.
  Affine2D LocalToParentMatrix() const;
  // Local space -> canvas space, through every parent.
  Affine2D LocalToWorldMatrix() const;

  Vector2 LocalToWorld(Vector2 local) const { return LocalToWorldMatrix().Apply(local); }
  // Nothing when a zero scale has squashed the rectangle.
  std::optional<Vector2> WorldToLocal(Vector2 world) const;
  // Lower-left, upper-left, upper-right, lower-right, in canvas space.
  std::array<Vector2, 4> GetWorldCorners() const;
  // The axis-aligned bounds of the world corners.
  Rect GetWorldRect() const;
  // Whether a canvas-space point falls inside the (rotated, scaled) rectangle.
  bool Contains(Vector2 worldPoint) const;

  // While one lives, every transform's rectangle and world matrix are worked out once and
  // reused, so a pass over the whole tree costs one computation per object rather than one
  // per ancestor. Nothing may change a transform meanwhile: it is for the renderer's pass
  // over a finished frame. Scopes nest. Main thread only.
  class FrozenLayout {
   public:
    FrozenLayout();
    ~FrozenLayout();
    FrozenLayout(const FrozenLayout&) = delete;
    FrozenLayout& operator=(const FrozenLayout&) = delete;
  };

 private:
  friend class GameObject;
  // The parent's rectangle in the parent's local space (the canvas for a root).
  Rect ParentRect() const;
  const RectTransform* Parent() const;

  GameObject* owner_ = nullptr;
  // Worked out under the FrozenLayout of this number (0: none).
  mutable uint64_t rectFrozen_ = 0;
  mutable uint64_t worldFrozen_ = 0;
  mutable Rect rect_;
  mutable Affine2D world_;
};
