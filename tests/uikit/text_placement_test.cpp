/*
 * Checks how a text turns into pixels and a textured quad: the pixel size and wrap width it gets,
 * where the finished block stands in its rectangle, and whether a graphic is far enough off the
 * canvas to be skipped. The tests call TextPlacement directly with plain values, so they need no
 * engine or scene. Block sizes are given in pixels and divided by the scale, while rectangles are
 * in canvas units with y upwards.
 */
#include "engine/ui/text_placement.h"

#include "engine/ui/image.h"

#include <gtest/gtest.h>

namespace {

TEST(TextPlacementTest, PixelsFollowTheScaleAndNothingIsLaidOutForEmptyTextOrNoScale) {
  struct Case {
    const char* what;
    std::string text;
    int fontSize;
    bool wrap;
    float rectWidth;
    float scale;
    std::optional<std::pair<int, int>> pixels;  // size, wrap width
  };
  // Both values are multiplied by the scale and rounded: 41 * 0.5 = 20.5 gives 21, and 100.4 * 0.5
  // = 50.2 gives 50. Tiny results are raised to 1, which matters for the width because 0 stands
  // for no wrapping.
  const Case cases[] = {
      {"scaled and rounded", "a", 41, true, 100.4f, 0.5f, {{21, 50}}},
      {"no wrap: lines break only at newlines", "a", 40, false, 300.0f, 2.0f, {{80, 0}}},
      {"never below one pixel", "a", 1, true, 0.1f, 0.1f, {{1, 1}}},
      {"empty text", "", 40, true, 100.0f, 1.0f, std::nullopt},
      {"no scale yet", "a", 40, true, 100.0f, 0.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text text;
    text.text = c.text;
    text.fontSize = c.fontSize;
    text.wrap = c.wrap;
    std::optional<TextPlacement::Pixels> got = TextPlacement::PixelsOf(text, c.rectWidth, c.scale);
    // Must stop the test on a mismatch, since both optionals are dereferenced below.
    ASSERT_EQ(got.has_value(), c.pixels.has_value());
    if (!got) continue;
    EXPECT_EQ(got->size, c.pixels->first);
    EXPECT_EQ(got->wrapWidth, c.pixels->second);
  }
}

TEST(TextPlacementTest, TheBlockStandsInItsRectangleByTheAlignment) {
  // A 100 x 50 rectangle at (10, 20), y up; a block of 40 x 20 pixels at scale 2 is 20 x 10.
  const Rect rect{10.0f, 20.0f, 100.0f, 50.0f};
  struct Case {
    TextAnchor anchor;
    float left, bottom;
  };
  // Upper rows start at 20 + 50 - 10 = 60 and middle ones at 20 + (50 - 10) / 2 = 40; centred
  // columns start at 10 + (100 - 20) / 2 = 50.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 10.0f, 60.0f},    {TextAnchor::UpperCenter, 50.0f, 60.0f},
      {TextAnchor::UpperRight, 90.0f, 60.0f},   {TextAnchor::MiddleLeft, 10.0f, 40.0f},
      {TextAnchor::MiddleCenter, 50.0f, 40.0f}, {TextAnchor::MiddleRight, 90.0f, 40.0f},
      {TextAnchor::LowerLeft, 10.0f, 20.0f},    {TextAnchor::LowerCenter, 50.0f, 20.0f},
      {TextAnchor::LowerRight, 90.0f, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    auto quad = TextPlacement::Quad(rect, c.anchor, Affine2D{}, 40, 20, 2.0f);
    // Vertex 0 is the bottom left and vertex 2 the top right, so these two fix the whole block.
    EXPECT_FLOAT_EQ(quad[0].position.x, c.left);
    EXPECT_FLOAT_EQ(quad[0].position.y, c.bottom);
    EXPECT_FLOAT_EQ(quad[2].position.x, c.left + 20.0f);
    EXPECT_FLOAT_EQ(quad[2].position.y, c.bottom + 10.0f);
  }
}

TEST(TextPlacementTest, TheQuadIsTwoTrianglesMappedToTheCanvasWithThePictureUpright) {
  Affine2D toCanvas;
  toCanvas.tx = 5.0f;
  toCanvas.ty = -3.0f;
  auto quad =
      TextPlacement::Quad({0.0f, 0.0f, 10.0f, 4.0f}, TextAnchor::LowerLeft, toCanvas, 10, 4, 1.0f);
  // bottom left, top left, top right; bottom left, top right, bottom right
  const Vector2 positions[6] = {{5, -3}, {5, 1}, {15, 1}, {5, -3}, {15, 1}, {15, -3}};
  // The v coordinate is 0 at the top edge, opposite to the canvas's y; swapping it would turn the
  // text upside down.
  const Vector2 uvs[6] = {{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(quad[i].position.x, positions[i].x);
    EXPECT_FLOAT_EQ(quad[i].position.y, positions[i].y);
    EXPECT_FLOAT_EQ(quad[i].uv.x, uvs[i].x);
    EXPECT_FLOAT_EQ(quad[i].uv.y, uvs[i].y);
  }
}

// A graphic wholly off the canvas draws nothing; a text's reach runs past its rectangle.
TEST(TextPlacementTest, AGraphicOffTheCanvasIsOutButATextReachesPastItsRectangle) {
  const Rect visible{0.0f, 0.0f, 1920.0f, 1080.0f};
  Image image;
  Text text;
  text.fontSize = 40;
  struct Case {
    const char* what;
    // A reference keeps the real type, Image or Text, on which the answer depends.
    const Graphic& graphic;
    Rect bounds;
    bool out;
  };
  // Bounds at -60 end at -10, so the image is out, yet the text with the same bounds is kept. At
  // -400 the right edge is -350, beyond even the text's reach.
  const Case cases[] = {
      {"on the canvas", image, {100, 100, 50, 50}, false},
      {"partly on it", image, {-25, 100, 50, 50}, false},
      {"left of it", image, {-60, 100, 50, 50}, true},
      {"above it", image, {100, 1090, 50, 50}, true},
      {"a text whose lines may reach in", text, {-60, 100, 50, 50}, false},
      {"a text far off", text, {-400, 100, 50, 50}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextPlacement::OutOf(c.graphic, c.bounds, visible), c.out);
  }
}

}  // namespace
