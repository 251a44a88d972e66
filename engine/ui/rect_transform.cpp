/*
 * Works out a rectangle's size and place from its anchors, pivot and offsets, climbing to the
 * root: rect() asks for the parent's rectangle, LocalToWorldMatrix() for the parent's matrix. Both
 * are computed anew on each call, except under a FrozenLayout, when each transform keeps its
 * results tagged with the scope's number. The setters go the other way and turn a wanted corner or
 * size into sizeDelta and, for corners, anchoredPosition.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"

#include <algorithm>

namespace {

uint64_t frozen = 0;  // the live FrozenLayout's number, 0 when none
int frozenDepth = 0;
uint64_t lastFrozen = 0;

}  // namespace

RectTransform::FrozenLayout::FrozenLayout() {
  // Only the outermost scope takes a new number, so nested scopes share its results. Numbers keep
  // counting up, so results left from an earlier scope do not match a later one.
  if (frozenDepth++ == 0) frozen = ++lastFrozen;
}

RectTransform::FrozenLayout::~FrozenLayout() {
  if (--frozenDepth == 0) frozen = 0;
}

// owner_ and the frozen results are left out: a copied tag could pass off the other object's
// rectangle as this one's within the same scope.
RectTransform::RectTransform(const RectTransform& other)
    : anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      anchoredPosition(other.anchoredPosition),
      sizeDelta(other.sizeDelta),
      localScale(other.localScale),
      localRotation(other.localRotation),
      boundsDrawing(other.boundsDrawing),
      childrenInARow(other.childrenInARow) {}

RectTransform& RectTransform::operator=(const RectTransform& other) {
  anchorMin = other.anchorMin;
  anchorMax = other.anchorMax;
  pivot = other.pivot;
  anchoredPosition = other.anchoredPosition;
  sizeDelta = other.sizeDelta;
  localScale = other.localScale;
  localRotation = other.localRotation;
  boundsDrawing = other.boundsDrawing;
  childrenInARow = other.childrenInARow;
  return *this;
}

const RectTransform* RectTransform::Parent() const {
  if (!owner_ || !owner_->Parent()) return nullptr;
  return &owner_->Parent()->transform;
}

Rect RectTransform::ParentRect() const {
  if (const RectTransform* parent = Parent()) return parent->rect();
  return {0.0f, 0.0f, CANVAS_WIDTH, CANVAS_HEIGHT};
}

Rect RectTransform::rect() const {
  if (frozen != 0 && rectFrozen_ == frozen) return rect_;
  Rect parent = ParentRect();
  // Anchors 0 and 1 in a parent 1920 wide with sizeDelta.x -40 give w = 1880; with pivot 0.5 the
  // rectangle then starts at x = -940.
  float w = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x;
  float h = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y;
  Rect r{-pivot.x * w, -pivot.y * h, w, h};
  if (frozen != 0) {
    rect_ = r;
    rectFrozen_ = frozen;
  }
  return r;
}

Vector2 RectTransform::OffsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x),
          anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
  // The upper-right corner stays put. With pivot 0.5 and a corner moved by 10, the size loses 10
  // and the position gains 5, so OffsetMax() changes by 5 - 5 = 0.
  Vector2 offset = value - OffsetMin();
  sizeDelta = sizeDelta - offset;
  anchoredPosition =
      anchoredPosition + Vector2{offset.x * (1.0f - pivot.x), offset.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 value) {
  Vector2 offset = value - OffsetMax();
  sizeDelta = sizeDelta + offset;
  anchoredPosition = anchoredPosition + Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

void RectTransform::SetSize(Vector2 size) {
  Rect parent = ParentRect();
  sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.width,
               size.y - (anchorMax.y - anchorMin.y) * parent.height};
}

Vector2 RectTransform::LocalPosition() const {
  Rect parent = ParentRect();
  // parent.x is already minus the parent's pivot share of its width, so the result counts from the
  // parent's pivot; for a root it counts from the canvas's lower-left corner.
  Vector2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vector2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  Vector2 reference{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
  return reference + anchoredPosition;
}

Affine2D RectTransform::LocalToParentMatrix() const {
  // Applied right to left: scale and rotation act about the pivot, which is the local origin,
  // before the move into the parent's space.
  return Affine2D::Translate(LocalPosition()) * Affine2D::Rotate(localRotation) *
         Affine2D::Scale(localScale.x, localScale.y);
}

Affine2D RectTransform::LocalToWorldMatrix() const {
  if (frozen != 0 && worldFrozen_ == frozen) return world_;
  Affine2D m = LocalToParentMatrix();
  if (const RectTransform* parent = Parent()) m = parent->LocalToWorldMatrix() * m;
  if (frozen != 0) {
    world_ = m;
    worldFrozen_ = frozen;
  }
  return m;
}

std::optional<Vector2> RectTransform::WorldToLocal(Vector2 world) const {
  Affine2D inverse;
  if (!LocalToWorldMatrix().Invert(inverse)) return std::nullopt;
  return inverse.Apply(world);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  Affine2D m = LocalToWorldMatrix();
  Rect r = rect();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
          m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
}

Rect RectTransform::GetWorldRect() const {
  auto corners = GetWorldCorners();
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& p : corners) {
    // Rotation or a negative scale can make any corner the outermost one, so all four are
    // compared.
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::Contains(Vector2 worldPoint) const {
  // The point is brought into local space, where the rectangle is upright, so rotation needs no
  // handling of its own.
  auto local = WorldToLocal(worldPoint);
  if (!local) return false;
  Rect r = rect();
  // A negative size (insets larger than the parent) covers nothing.
  if (r.width < 0.0f || r.height < 0.0f) return false;
  // A little slack for the float round trip through the inverse.
  constexpr float EPS = 1e-3f;
  return local->x >= r.x - EPS && local->x <= r.x + r.width + EPS && local->y >= r.y - EPS &&
         local->y <= r.y + r.height + EPS;
}
