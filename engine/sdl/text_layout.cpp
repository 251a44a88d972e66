#include "engine/sdl/text_layout.h"

#include "engine/core/log.h"

#include <algorithm>

namespace {

// Decodes one code point at `i` and moves past it; a malformed byte reads as itself.
char32_t Next(const std::string& s, size_t& i) {
  auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra <= 0 || i + extra >= s.size()) {
    ++i;
    return c;
  }
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

FontScript TextLayout::ScriptOf(char32_t cp, bool& neutral) {
  bool devanagari = (cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF) ||
                    (cp >= 0x1CD0 && cp <= 0x1CFF);
  // The dandas are shared by the Indic scripts; the joiners belong to whatever surrounds them.
  neutral = cp < 0x41 || (cp >= 0x5B && cp <= 0x60) || (cp >= 0x7B && cp <= 0xBF) || cp == 0x0964 ||
            cp == 0x0965 || cp == 0x200C || cp == 0x200D || (cp >= 0x2000 && cp <= 0x206F);
  return devanagari ? FontScript::Devanagari : FontScript::Latin;
}

std::vector<TextRun> TextLayout::SplitRuns(const std::string& utf8) {
  std::vector<TextRun> runs;
  std::string pending;  // neutral characters before the first run
  size_t i = 0;
  while (i < utf8.size()) {
    size_t start = i;
    bool neutral = false;
    FontScript script = ScriptOf(Next(utf8, i), neutral);
    std::string piece = utf8.substr(start, i - start);
    if (neutral) {
      if (runs.empty()) {
        pending += piece;
      } else {
        runs.back().utf8 += piece;
      }
      continue;
    }
    if (runs.empty() || runs.back().script != script) {
      runs.push_back({script, pending + piece});
      pending.clear();
    } else {
      runs.back().utf8 += piece;
    }
  }
  if (!pending.empty()) runs.push_back({FontScript::Latin, pending});
  return runs;
}

int TextLayout::RunWidth(const TextRun& run, int pixelSize, bool bold) {
  TTF_Font* font = fonts_.Font(run.script, pixelSize, bold);
  int w = 0;
  int h = 0;
  if (!font || run.utf8.empty() || TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextLayout::MeasureLine(const std::string& utf8, int pixelSize, bool bold) {
  int width = 0;
  for (const auto& run : SplitRuns(utf8)) width += RunWidth(run, pixelSize, bold);
  return width;
}

// Greedy wrapping on spaces, and after the slashes of a path or a link where a line needs it; a
// word longer than the width with no slash to break at stays whole on its own line.
std::vector<TextLayout::Line> TextLayout::Wrap(const std::string& paragraph, int pixelSize,
                                               bool bold, int wrapWidth) {
  std::vector<Line> lines;
  if (wrapWidth <= 0) {
    lines.push_back({SplitRuns(paragraph), MeasureLine(paragraph, pixelSize, bold)});
    return lines;
  }
  // Words with the spaces before them, a word cut after each run of slashes in it.
  std::vector<std::string> words;
  size_t i = 0;
  while (i < paragraph.size()) {
    size_t start = i;
    while (i < paragraph.size() && paragraph[i] == ' ') ++i;
    while (i < paragraph.size() && paragraph[i] != ' ' && paragraph[i] != '/') ++i;
    while (i < paragraph.size() && paragraph[i] == '/') ++i;
    words.push_back(paragraph.substr(start, i - start));
  }
  std::string current;
  int currentWidth = 0;
  for (const std::string& word : words) {
    std::string candidate = current + word;
    int width = MeasureLine(candidate, pixelSize, bold);
    if (width <= wrapWidth || current.empty()) {
      current = std::move(candidate);
      currentWidth = width;
      continue;
    }
    lines.push_back({SplitRuns(current), currentWidth});
    size_t first = word.find_first_not_of(' ');
    current = first == std::string::npos ? "" : word.substr(first);
    currentWidth = MeasureLine(current, pixelSize, bold);
  }
  lines.push_back({SplitRuns(current), currentWidth});
  return lines;
}

SDL_Surface* TextLayout::Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                                LineAlign align) {
  if (utf8.empty() || !fonts_.HasAnyFont()) return nullptr;
  std::vector<Line> lines;
  size_t start = 0;
  for (;;) {
    size_t end = utf8.find('\n', start);
    auto wrapped =
        Wrap(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start),
             pixelSize, bold, wrapWidth);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // One line height and baseline for every line, taken over both fonts so mixed lines line up.
  int lineSkip = 0;
  int ascent = 0;
  for (FontScript script : {FontScript::Latin, FontScript::Devanagari}) {
    if (TTF_Font* font = fonts_.Font(script, pixelSize, bold)) {
      lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
      ascent = std::max(ascent, TTF_FontAscent(font));
    }
  }
  int width = 1;
  for (const auto& line : lines) width = std::max(width, line.width);
  int height = std::max(1, lineSkip * static_cast<int>(lines.size()));
  SDL_Surface* block =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) {
    Debug::LogError("no memory for a text picture of {}x{}: {}", width, height, SDL_GetError());
    return nullptr;
  }
  // White with no alpha underneath, so blending the glyphs keeps them white at their edges.
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
  SDL_Color white{255, 255, 255, 255};
  int y = 0;
  for (const auto& line : lines) {
    int x = align == LineAlign::Left     ? 0
            : align == LineAlign::Center ? (width - line.width) / 2
                                         : width - line.width;
    for (const auto& run : line.runs) {
      TTF_Font* font = fonts_.Font(run.script, pixelSize, bold);
      if (!font || run.utf8.empty()) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white);
      if (!glyphs) continue;
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
      SDL_Rect at{x, y + ascent - TTF_FontAscent(font), glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, block, &at);
      x += RunWidth(run, pixelSize, bold);
      SDL_FreeSurface(glyphs);
    }
    y += lineSkip;
  }
  return block;
}
