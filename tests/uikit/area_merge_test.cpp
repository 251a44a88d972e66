/*
 * Checks how changed rectangles on a surface are reduced to the few that get drawn again. Each
 * table row gives a surface, the rectangles added in order and the exact list expected back. The
 * loop builds a new AreaMerge for each row, so no row affects the next. The rows cover clipping,
 * the merging distance, the limit on separate areas and the switch to drawing everything.
 */
#include "engine/ui/area_merge.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AreaMergeTest, ChangedAreasAreClippedMergedAndBoundedAsTheyShouldBeDrawn) {
  const Rect screen{0.0f, 0.0f, 1000.0f, 1000.0f};
  // Nine areas 10 x 10 a row apart, fewer than half the screen together.
  std::vector<Rect> nine;
  for (int i = 0; i < 9; ++i) nine.push_back({static_cast<float>(i * 100), 0.0f, 10.0f, 10.0f});
  struct Case {
    const char* what;
    Rect surface;
    std::vector<Rect> added;
    std::vector<Rect> drawn;
  };
  // In the growing case the third area lies 5 from the second; their union reaches y 25, which is
  // 5 from the first, so all three become one. In the last case the clipped areas cover 5600 + 200
  // of 10000, more than half.
  const Case cases[] = {
      {"nothing changed", screen, {}, {}},
      {"one area", screen, {{10, 20, 30, 40}}, {{10, 20, 30, 40}}},
      {"eight pixels apart stay two",
       screen,
       {{0, 0, 10, 10}, {18, 0, 10, 10}},
       {{0, 0, 10, 10}, {18, 0, 10, 10}}},
      {"seven pixels apart are one", screen, {{0, 0, 10, 10}, {17, 0, 10, 10}}, {{0, 0, 27, 10}}},
      {"overlapping are one", screen, {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
      {"an area grown by a merge takes in one it now reaches",
       screen,
       {{0, 30, 10, 10}, {20, 0, 10, 25}, {0, 0, 15, 10}},
       {{0, 0, 30, 40}}},
      {"clipped to the surface",
       {100, 0, 800, 600},
       {{50, 10, 100, 20}, {850, 590, 100, 100}},
       {{100, 10, 50, 20}, {850, 590, 50, 10}}},
      {"nothing on the surface adds nothing",
       {100, 0, 800, 600},
       {{0, 0, 100, 600}, {200, 700, 10, 10}, {300, 300, 0, 10}},
       {}},
      {"eight separate areas stay separate", screen,
       std::vector<Rect>(nine.begin(), nine.end() - 1),
       std::vector<Rect>(nine.begin(), nine.end() - 1)},
      {"more than eight are drawn as the one that bounds them", screen, nine, {{0, 0, 810, 10}}},
      {"half of the surface is still drawn in parts",
       {0, 0, 100, 100},
       {{0, 0, 50, 100}},
       {{0, 0, 50, 100}}},
      {"more than half draws the whole surface",
       {10, 0, 100, 100},
       {{10, 0, 80, 70}, {90, 90, 30, 30}},
       {{10, 0, 100, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AreaMerge merge(c.surface);
    for (const Rect& r : c.added) merge.Add(r);
    EXPECT_EQ(merge.Empty(), c.drawn.empty());
    EXPECT_EQ(merge.ToDraw(), c.drawn);
  }
}

}  // namespace
