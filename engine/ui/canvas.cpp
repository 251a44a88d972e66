/*
 * Maps between window pixels and canvas units, and lists canvases and their graphics in the order
 * they are drawn. Graphics come from a depth-first walk that can skip what lies out of view, with
 * a shortcut for children laid out in a row. The covered and backdrop marks are stamped with the
 * frame number and lapse unless set again, so whoever sets them must do so every frame.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"

#include <algorithm>

namespace {

// Strict comparisons: a rectangle that only touches the edge of the view still counts as in it.
bool Outside(const Rect& r, const Rect& visible) {
  return r.x > visible.x + visible.width || r.y > visible.y + visible.height ||
         r.x + r.width < visible.x || r.y + r.height < visible.y;
}

void CollectRow(const GameObject* row, const Rect& visible, std::vector<Graphic*>& out);

// An object's own graphics come before its children's, so children draw over their parent and
// later siblings over earlier ones. An inactive object drops its whole subtree.
void CollectGraphics(const GameObject* object, const std::optional<Rect>& visible,
                     std::vector<Graphic*>& out) {
  if (!object->ActiveSelf()) return;
  // Returning here drops the children too, so only objects with boundsDrawing set are tested;
  // under others, a child may reach into view though its parent does not.
  if (visible && object->transform.boundsDrawing &&
      Outside(object->transform.GetWorldRect(), *visible)) {
    return;
  }
  for (const auto& component : object->Components()) {
    if (!component->IsGraphic()) continue;
    auto* g = static_cast<Graphic*>(component.get());
    if (!g->IsDestroyed() && g->IsActiveAndEnabled()) out.push_back(g);
  }
  if (visible && object->transform.childrenInARow) {
    CollectRow(object, *visible, out);
    return;
  }
  for (const auto& child : object->Children()) CollectGraphics(child.get(), visible, out);
}

// The children of a row in view: from where the last pass found the first one, back over
// those before it that still reach into view, then on until one lies past the right edge.
void CollectRow(const GameObject* row, const Rect& visible, std::vector<Graphic*>& out) {
  const auto& children = row->Children();
  // The remembered index is only a starting point and is clamped because children may have been
  // removed. The early exits rely on active children running from left to right.
  size_t at = std::min(row->transform.firstInView, children.size());
  while (at > 0) {
    const GameObject* before = children[at - 1].get();
    if (before->ActiveSelf()) {
      Rect r = before->transform.GetWorldRect();
      if (r.x + r.width < visible.x) break;
    }
    --at;
  }
  size_t first = children.size();
  for (size_t i = at; i < children.size(); ++i) {
    const GameObject* child = children[i].get();
    if (!child->ActiveSelf()) continue;
    Rect r = child->transform.GetWorldRect();
    if (r.x + r.width < visible.x) continue;
    if (first == children.size()) first = i;
    if (r.x > visible.x + visible.width) break;
    // Without a rectangle, nothing below a child in view is culled any further.
    if (!Outside(r, visible)) CollectGraphics(child, std::nullopt, out);
  }
  row->transform.firstInView = first;
}

}  // namespace

// The smaller ratio lets the whole reference area fit: 1920x1080 on a 2400x1080 window gives
// min(1.25, 1) = 1, and ScreenRect then leaves 240 pixels on each side.
float Canvas::ScaleFactor() {
  float sx = static_cast<float>(Screen::width()) / referenceResolution.x;
  float sy = static_cast<float>(Screen::height()) / referenceResolution.y;
  return std::min(sx, sy);
}

Rect Canvas::ScreenRect() {
  float s = ScaleFactor();
  float w = referenceResolution.x * s;
  float h = referenceResolution.y * s;
  return {(static_cast<float>(Screen::width()) - w) / 2.0f,
          (static_cast<float>(Screen::height()) - h) / 2.0f, w, h};
}

// Pixel y grows downwards and canvas y upwards, so the bottom left corner of the canvas area maps
// to (0, 0).
Vector2 Canvas::ScreenToCanvas(Vector2 pixel) {
  Rect area = ScreenRect();
  float s = ScaleFactor();
  return {(pixel.x - area.x) / s, (area.y + area.height - pixel.y) / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 point) {
  Rect area = ScreenRect();
  float s = ScaleFactor();
  return {area.x + point.x * s, area.y + area.height - point.y * s};
}

std::vector<Canvas*> Canvas::AllInDrawOrder() {
  std::vector<Canvas*> out;
  if (!Engine::Exists()) return out;
  for (GameObject* root : Engine::Get().AllRoots()) {
    if (root->IsDestroyed() || !root->ActiveSelf()) continue;
    for (auto* canvas : root->GetComponents<Canvas>()) {
      if (canvas->IsActiveAndEnabled()) {
        out.push_back(canvas);
        break;
      }
    }
  }
  // Stable, so canvases with equal sortOrder keep the order of their roots.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(std::optional<Rect> visible) const {
  std::vector<Graphic*> out;
  if (gameObject()) CollectGraphics(gameObject(), visible, out);
  return out;
}

void Canvas::SetCovered(bool covered) {
  coveredFrame_ = covered ? Time::frameCount() : 0;
}

// A mark holds for its own frame and the next: set in frame 10, it is true in 10 and 11 and false
// in 12. Zero means not set.
bool Canvas::IsCovered() const {
  return coveredFrame_ != 0 && coveredFrame_ + 1 >= Time::frameCount();
}

void Canvas::SetBackdrop(const Graphic* backdrop, bool dimmedByLater) {
  backdrop_ = backdrop ? WeakRef<GameObject>(backdrop->gameObject()) : WeakRef<GameObject>();
  backdropFrame_ = backdrop ? Time::frameCount() : 0;
  dimmedFrame_ = dimmedByLater ? Time::frameCount() : 0;
}

bool Canvas::IsBehindBackdrop(const GameObject* object) const {
  if (!object) return false;
  if (dimmedFrame_ != 0 && dimmedFrame_ + 1 >= Time::frameCount()) return true;
  if (backdropFrame_ == 0 || backdropFrame_ + 1 < Time::frameCount()) return false;
  const GameObject* backdrop = backdrop_.Get();
  if (!backdrop) return false;
  // The paths from the root; the first place they part decides which is drawn first.
  auto path = [](const GameObject* o) {
    std::vector<const GameObject*> up;
    for (; o; o = o->Parent()) up.push_back(o);
    return std::vector<const GameObject*>(up.rbegin(), up.rend());
  };
  std::vector<const GameObject*> a = path(object);
  std::vector<const GameObject*> b = path(backdrop);
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // Otherwise both share a parent at i - 1, and sibling order decides: an object under child 0 is
  // behind a backdrop under child 1.
  if (i == 0 || i == a.size() || i == b.size())
    return false;  // other roots, or one holds the other
  return a[i]->SiblingIndex() < b[i]->SiblingIndex();
}

// Only the topmost ancestor is asked, so a canvas lower in the tree is not found; a null object
// gives null.
Canvas* Canvas::Of(const GameObject* object) {
  const GameObject* root = object;
  while (root && root->Parent()) root = root->Parent();
  return root ? root->GetComponent<Canvas>() : nullptr;
}

void Canvas::Awake() {
  transform().Stretch();
}
