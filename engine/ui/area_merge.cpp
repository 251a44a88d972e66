/*
 * Collects changed rectangles and answers which areas to draw again. Add clips each one to the
 * surface and absorbs the stored areas near it, so no two stored areas lie closer than MERGE_GAP;
 * ToDraw works on a copy and leaves them as they are.
 */
#include "engine/ui/area_merge.h"

#include <algorithm>

bool Overlap(const Rect& a, const Rect& b) {
  if (a.width <= 0.0f || a.height <= 0.0f || b.width <= 0.0f || b.height <= 0.0f) return false;
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Bounding(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

void AreaMerge::Add(const Rect& rect) {
  float x0 = std::max(rect.x, surface_.x), y0 = std::max(rect.y, surface_.y);
  float x1 = std::min(rect.x + rect.width, surface_.x + surface_.width);
  float y1 = std::min(rect.y + rect.height, surface_.y + surface_.height);
  if (x1 <= x0 || y1 <= y0) return;
  Rect clipped{x0, y0, x1 - x0, y1 - y0};
  for (size_t i = 0; i < areas_.size();) {
    const Rect& area = areas_[i];
    Rect near{area.x - MERGE_GAP, area.y - MERGE_GAP, area.width + 2 * MERGE_GAP,
              area.height + 2 * MERGE_GAP};
    // The comparison is strict: areas 7 pixels apart merge, areas exactly 8 apart stay separate.
    if (Overlap(near, clipped)) {
      clipped = Bounding(clipped, area);
      areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;  // the bigger area may now reach others
    } else {
      ++i;
    }
  }
  areas_.push_back(clipped);
}

std::vector<Rect> AreaMerge::ToDraw() const {
  std::vector<Rect> areas = areas_;
  if (areas.size() > MAX_AREAS) {
    Rect all = areas[0];
    for (const Rect& r : areas) all = Bounding(all, r);
    areas = {all};
  }
  // Measured after any bounding, so a box of 80 by 70 on a 100 by 100 surface (5600 over 5000)
  // becomes the whole surface.
  double total = 0.0;
  for (const Rect& r : areas) total += static_cast<double>(r.width) * r.height;
  double whole = static_cast<double>(surface_.width) * surface_.height;
  if (!areas.empty() && total > MOST_OF_THE_SURFACE * whole) areas = {surface_};
  return areas;
}
