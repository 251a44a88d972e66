#pragma once
// The areas of a frame that are drawn again: the rectangles that changed, clipped to the
// drawing surface, with those that nearly touch merged into one, too many of them drawn as the
// one that bounds them, and changes over most of the surface drawn as all of it. The same for
// every backend; pure arithmetic in pixels.

#include "engine/core/math.h"

#include <cstddef>
#include <vector>

class AreaMerge {
 public:
  // Changed areas closer than this many pixels are drawn as one.
  static constexpr float MERGE_GAP = 8.0f;
  // More separate areas than this are drawn as the one that bounds them.
  static constexpr size_t MAX_AREAS = 8;
  // Changes covering more than this share of the surface draw all of it.
  static constexpr double MOST_OF_THE_SURFACE = 0.5;

  explicit AreaMerge(const Rect& surface) : surface_(surface) {}

  // Adds `rect`, clipped to the surface, merging it with any area it nearly touches; a rect
  // with nothing on the surface adds nothing.
  void Add(const Rect& rect);
  bool Empty() const { return areas_.empty(); }
  // What to draw: the merged areas, or the one that bounds them, or the whole surface.
  std::vector<Rect> ToDraw() const;

 private:
  Rect surface_;
  std::vector<Rect> areas_;
};

// Whether two rectangles share more than an edge (an empty one shares nothing).
bool Overlap(const Rect& a, const Rect& b);
// The smallest rectangle holding both.
Rect Bounding(const Rect& a, const Rect& b);
