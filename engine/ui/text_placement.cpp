/*
 * Turns a text's rectangle, alignment and canvas scale into pixel sizes for layout and corners for
 * drawing. Text is laid out in pixels at the sizes from PixelsOf, and Quad divides the finished
 * block by the same scale to place it in the text's own units. OutOf lets a caller skip graphics
 * out of view before any layout.
 */
#include "engine/ui/text_placement.h"

#include <algorithm>
#include <cmath>

namespace TextPlacement {

int HorizontalOf(TextAnchor anchor) {
  return static_cast<int>(anchor) % 3;
}

// Dividing gives the row because TextAnchor lists its values row by row: MiddleRight is 5, so row
// 1 here and column 2 in HorizontalOf.
int VerticalOf(TextAnchor anchor) {
  return static_cast<int>(anchor) / 3;
}

std::optional<Pixels> PixelsOf(const Text& text, float rectWidth, float scale) {
  if (text.text.empty() || scale <= 0.0f) return std::nullopt;
  Pixels pixels;
  pixels.size =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
  // The minimum of 1 keeps a very narrow rectangle wrapping, since 0 means no wrapping.
  pixels.wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(rectWidth * scale))) : 0;
  return pixels;
}

std::array<Corner, 6> Quad(const Rect& rect, TextAnchor alignment, const Affine2D& toCanvas,
                           int width, int height, float scale) {
  // The block's size in the text's own units.
  float w = static_cast<float>(width) / scale;
  float h = static_cast<float>(height) / scale;
  int horizontal = HorizontalOf(alignment);
  float x = horizontal == 0   ? rect.x
            : horizontal == 1 ? rect.x + (rect.width - w) / 2.0f
                              : rect.x + rect.width - w;
  int vertical = VerticalOf(alignment);
  float y = vertical == 0   ? rect.y + rect.height - h
            : vertical == 1 ? rect.y + (rect.height - h) / 2.0f
                            : rect.y;
  Corner bl{toCanvas.Apply({x, y}), {0.0f, 1.0f}};
  Corner tl{toCanvas.Apply({x, y + h}), {0.0f, 0.0f}};
  Corner tr{toCanvas.Apply({x + w, y + h}), {1.0f, 0.0f}};
  Corner br{toCanvas.Apply({x + w, y}), {1.0f, 1.0f}};
  return {bl, tl, tr, bl, tr, br};
}

bool OutOf(const Graphic& graphic, Rect bounds, const Rect& visible) {
  // A 200 by 50 text of size 40 gets a margin of 280 on each side.
  if (auto* text = dynamic_cast<const Text*>(&graphic)) {
    float margin =
        std::max(bounds.width, bounds.height) + 2.0f * static_cast<float>(text->fontSize);
    bounds = {bounds.x - margin, bounds.y - margin, bounds.width + 2 * margin,
              bounds.height + 2 * margin};
  }
  return bounds.x > visible.x + visible.width || bounds.y > visible.y + visible.height ||
         bounds.x + bounds.width < visible.x || bounds.y + bounds.height < visible.y;
}

}  // namespace TextPlacement
