#pragma once
// Where a laid-out text block stands: the pixel size and wrap width a Text is laid out at for
// the canvas's scale, and the rectangle (two triangles) its block is drawn on, placed in the
// text's rectangle by its alignment. The same for every backend; pure arithmetic.

#include "engine/core/math.h"
#include "engine/ui/text.h"

#include <array>
#include <optional>

namespace TextPlacement {

// The lines' alignment in the block: 0 left, 1 centre, 2 right.
int HorizontalOf(TextAnchor anchor);
// The block's place in the rectangle: 0 top, 1 middle, 2 bottom.
int VerticalOf(TextAnchor anchor);

struct Pixels {
  int size = 1;       // the font's size in pixels
  int wrapWidth = 0;  // where lines wrap, in pixels; 0: only at '\n'
};
// How a text of `fontSize` canvas units in a rectangle `rectWidth` wide is laid out at the
// canvas's `scale`; nothing when it draws nothing (empty text, or no scale yet).
std::optional<Pixels> PixelsOf(const Text& text, float rectWidth, float scale);

struct Corner {
  Vector2 position;  // canvas units
  Vector2 uv;        // 0..1 over the laid-out block, v down
};
// The six corners (bottom left, top left, top right; bottom left, top right, bottom right) of
// a block `width` x `height` pixels placed in `rect` (the text's own units, y up) by
// `alignment`, mapped to the canvas by `toCanvas`.
std::array<Corner, 6> Quad(const Rect& rect, TextAnchor alignment, const Affine2D& toCanvas,
                           int width, int height, float scale);

// Whether `graphic`, whose rectangle in the canvas is `bounds`, lies wholly outside `visible`
// (a scrolled-away card): nothing to lay out or draw. A text reaches past its rectangle, as
// unwrapped text may run on.
bool OutOf(const Graphic& graphic, Rect bounds, const Rect& visible);

}  // namespace TextPlacement
