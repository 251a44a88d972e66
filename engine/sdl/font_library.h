#pragma once
// The fonts text is drawn with, found through fontconfig: "Noto Sans Devanagari" for Hindi,
// "DejaVu Sans" for everything else, each regular and bold, opened per pixel size on demand.
// A Devanagari font is set to shape as Devanagari ("Deva"): SDL_ttf does not detect scripts.
// Main thread only.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

enum class FontScript { Latin, Devanagari };

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The family and Debian package behind a script.
  static const char* Family(FontScript script);
  static const char* Package(FontScript script);

  // The font for a script at a pixel size; a script whose family is missing borrows the other
  // (its glyphs may then be boxes). Null when no font at all is installed.
  TTF_Font* Font(FontScript script, int pixelSize, bool bold);
  // The file fontconfig found for a script ("" when its family is not installed).
  std::string FilePath(FontScript script, bool bold) const;
  // Whether some font was found (else no text can be drawn; the reason was logged).
  bool HasAnyFont() const;

 private:
  std::string Match(FontScript script, bool bold) const;

  std::string files_[2][2];  // [script][bold]
  std::map<std::tuple<int, int, bool>, TTF_Font*> open_;
  bool ttfStarted_ = false;
};
