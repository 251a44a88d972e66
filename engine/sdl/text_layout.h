#pragma once
// Lays UTF-8 text out into a picture: split into runs by script (each run drawn with its own
// font and shaping), wrapped at a width on spaces, lines aligned within the block. The result
// is white glyphs on transparent pixels, to be tinted when drawn. Main thread only.

#include "engine/sdl/font_library.h"

#include <SDL.h>

#include <string>
#include <vector>

enum class LineAlign { Left, Center, Right };

struct TextRun {
  FontScript script = FontScript::Latin;
  std::string utf8;
};

class TextLayout {
 public:
  explicit TextLayout(FontLibrary& fonts) : fonts_(fonts) {}

  // Splits text into runs of one script. Spaces, digits and punctuation join the run they
  // sit in (a leading one joins the first run).
  static std::vector<TextRun> SplitRuns(const std::string& utf8);
  static FontScript ScriptOf(char32_t codePoint, bool& neutral);

  // Width in pixels of one line of text as it would be drawn.
  int MeasureLine(const std::string& utf8, int pixelSize, bool bold);
  // The text drawn into a new ARGB8888 surface (caller frees), or null for empty text or
  // without fonts. `wrapWidth` <= 0: lines break only at '\n'.
  SDL_Surface* Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                      LineAlign align);

 private:
  struct Line {
    std::vector<TextRun> runs;
    int width = 0;
  };
  int RunWidth(const TextRun& run, int pixelSize, bool bold);
  std::vector<Line> Wrap(const std::string& paragraph, int pixelSize, bool bold, int wrapWidth);

  FontLibrary& fonts_;
};
