/*
 * Asks fontconfig at construction for a file per script and weight, then opens those files through
 * SDL_ttf when a size is first wanted. Font() works from the stored paths, trying bold, then
 * regular, then the other script, and keeps what it opens in a map. The library owns those fonts,
 * so a pointer from Font() is valid only while the library lives.
 */
#include "engine/sdl/font_library.h"

#include "engine/core/log.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <algorithm>

namespace {

int Index(FontScript script) {
  return script == FontScript::Devanagari ? 1 : 0;
}

}  // namespace

FontLibrary::FontLibrary() {
  if (TTF_Init() != 0) {
    Debug::LogError("the font renderer does not start: {}", TTF_GetError());
    // The paths stay empty, so HasAnyFont() is false and Font() returns null.
    return;
  }
  ttfStarted_ = true;
  for (FontScript script : {FontScript::Latin, FontScript::Devanagari}) {
    for (bool bold : {false, true}) files_[Index(script)][bold] = Match(script, bold);
    // Only the regular file is required; without a bold one, Font() falls back to it.
    if (files_[Index(script)][0].empty()) {
      Debug::LogError(
          "font '{}' is not installed: install the Debian package {} ({} text will not draw right)",
          Family(script), Package(script), script == FontScript::Devanagari ? "Hindi" : "Latin");
    }
  }
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed before TTF_Quit() shuts down the library they depend on.
  for (auto& [key, font] : open_) TTF_CloseFont(font);
  open_.clear();
  // fontconfig is not finalised: it is process-wide and other libraries in the process
  // (libVLC's text renderer) may still hold its configuration.
  if (ttfStarted_) TTF_Quit();
}

const char* FontLibrary::Family(FontScript script) {
  return script == FontScript::Devanagari ? "Noto Sans Devanagari" : "DejaVu Sans";
}

const char* FontLibrary::Package(FontScript script) {
  return script == FontScript::Devanagari ? "fonts-noto-core" : "fonts-dejavu-core";
}

// fontconfig always answers with its nearest font; only an answer of the family asked for counts.
std::string FontLibrary::Match(FontScript script, bool bold) const {
  if (!FcInit()) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family(script)));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions complete the pattern and must come before FcFontMatch().
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(family), Family(script)) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      // The path belongs to the match, so it is copied before the pattern is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

std::string FontLibrary::FilePath(FontScript script, bool bold) const {
  return files_[Index(script)][bold];
}

bool FontLibrary::HasAnyFont() const {
  return !files_[0][0].empty() || !files_[1][0].empty();
}

TTF_Font* FontLibrary::Font(FontScript script, int pixelSize, bool bold) {
  if (!ttfStarted_) return nullptr;
  // Clamped before the key is built: 0 becomes 1 and 2000 becomes 512, so all larger sizes share
  // the entry for 512.
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Keyed by the script asked for, not the one borrowed, so a borrowed file gets its own TTF_Font
  // and setting its script leaves the other script's font alone.
  auto key = std::make_tuple(Index(script), pixelSize, bold);
  if (auto found = open_.find(key); found != open_.end()) return found->second;
  std::string file = FilePath(script, bold);
  // With no bold file the regular one is opened, and the bold style set below thickens it.
  if (file.empty()) file = FilePath(script, false);
  FontScript shaping = script;
  if (file.empty()) {  // borrow the other family rather than draw nothing
    shaping = script == FontScript::Devanagari ? FontScript::Latin : FontScript::Devanagari;
    file = FilePath(shaping, bold);
    if (file.empty()) file = FilePath(shaping, false);
  }
  if (file.empty()) return nullptr;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  // A failure is not stored, so the next call tries the file again.
  if (!font) {
    Debug::LogError("font {} cannot be opened: {}", file, TTF_GetError());
    return nullptr;
  }
  if (script == FontScript::Devanagari && TTF_SetFontScriptName(font, "Deva") != 0) {
    Debug::LogWarning("Devanagari shaping is unavailable ({}): Hindi text may draw wrong",
                      TTF_GetError());
  }
  if (bold && FilePath(script, true).empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  open_[key] = font;
  return font;
}
