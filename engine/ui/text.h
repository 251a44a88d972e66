#pragma once
// A run of UTF-8 text in the graphic's rectangle. The renderer chooses the font and the
// shaping from script(): Devanagari when the text holds any code point of U+0900..U+097F,
// Latin otherwise.

#include "engine/ui/graphic.h"

#include <string>

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class TextScript { Latin, Devanagari };

class Text : public Graphic {
 public:
  std::string text;
  // Canvas units.
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Wraps at the rectangle's width; otherwise lines overflow it.
  bool wrap = true;
  bool bold = false;

  TextScript script() const { return DetectScript(text); }
  static TextScript DetectScript(const std::string& utf8);
};

namespace Utf8 {
// Code points of a UTF-8 string; a malformed byte counts as one code point.
size_t Length(const std::string& s);
// Byte offset of the code point at `index` (the size for one past the end).
size_t Offset(const std::string& s, size_t index);
}  // namespace Utf8
