#include "engine/sdl/font_library.h"
#include "engine/sdl/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct RunCase {
  std::string text;
  std::vector<std::pair<FontScript, std::string>> runs;
};

TEST(TextRunsTest, SplitsByScriptWithNeutralCharactersJoiningTheirRun) {
  const auto L = FontScript::Latin;
  const auto D = FontScript::Devanagari;
  std::vector<RunCase> cases = {
      {"Hello world", {{L, "Hello world"}}},
      {"नमस्ते दुनिया", {{D, "नमस्ते दुनिया"}}},
      {"Play नया गाना 3!", {{L, "Play "}, {D, "नया गाना 3!"}}},
      {"  12 कविता", {{D, "  12 कविता"}}},
      {"गाना। Next", {{D, "गाना। "}, {L, "Next"}}},
      {"123", {{L, "123"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<FontScript, std::string>> got;
    for (const auto& run : TextLayout::SplitRuns(c.text)) got.emplace_back(run.script, run.utf8);
    EXPECT_EQ(got, c.runs) << c.text;
  }
}

class TextLayoutTest : public ::testing::Test {
 protected:
  FontLibrary fonts;
  TextLayout layout{fonts};
};

TEST_F(TextLayoutTest, FindsBothFamiliesThroughFontconfig) {
  EXPECT_NE(fonts.FilePath(FontScript::Devanagari, false).find("NotoSansDevanagari"),
            std::string::npos);
  EXPECT_NE(fonts.FilePath(FontScript::Latin, false).find("DejaVuSans"), std::string::npos);
}

// Shaped, a conjunct such as क्ष or the vowel sign ि takes far less room than its code points
// drawn one by one (a dotted circle and a virama each).
TEST_F(TextLayoutTest, DevanagariIsShapedIntoConjunctsNotDrawnCodePointByCodePoint) {
  const std::string word = "क्षत्रिय";
  int shaped = layout.MeasureLine(word, 48, false);
  int oneByOne = 0;
  size_t i = 0;
  for (std::string cp : {"क", "्", "ष", "त", "्", "र", "ि", "य"}) {
    oneByOne += layout.MeasureLine(cp, 48, false);
    i += cp.size();
  }
  EXPECT_EQ(i, word.size());
  EXPECT_GT(shaped, 0);
  EXPECT_LT(shaped, oneByOne * 0.8) << "shaped " << shaped << " vs " << oneByOne;
}

TEST_F(TextLayoutTest, WrapsAtTheWidthAndKeepsGlyphsWhiteWithAlpha) {
  SDL_Surface* one = layout.Render("one two three four five six", 40, false, 0, LineAlign::Left);
  SDL_Surface* wrapped =
      layout.Render("one two three four five six", 40, false, 200, LineAlign::Center);
  ASSERT_TRUE(one && wrapped);
  EXPECT_LE(wrapped->w, 200);
  EXPECT_GE(wrapped->h, one->h * 3);
  // Some pixel is opaque white, and no pixel is coloured.
  int opaque = 0;
  auto* px = static_cast<Uint32*>(wrapped->pixels);
  for (int k = 0; k < wrapped->w * wrapped->h; ++k) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(px[k], wrapped->format, &r, &g, &b, &a);
    if (a > 200) ++opaque;
    ASSERT_GE(std::min({r, g, b}), 250);
  }
  EXPECT_GT(opaque, 50);
  SDL_FreeSurface(one);
  SDL_FreeSurface(wrapped);
  EXPECT_EQ(layout.Render("", 40, false, 0, LineAlign::Left), nullptr);
}

// A path or a link in a text (a settings file, a server's address) breaks after its slashes
// where a line needs it; a word with nothing to break at stays whole.
TEST_F(TextLayoutTest, APathWiderThanTheBoxBreaksAfterItsSlashes) {
  const std::string path = "/home/parent/.config/rhymebox/settings.json";
  const int width = layout.MeasureLine(path, 40, false) * 2 / 3;
  SDL_Surface* wrapped = layout.Render("into " + path, 40, false, width, LineAlign::Left);
  SDL_Surface* line = layout.Render("into", 40, false, 0, LineAlign::Left);
  ASSERT_TRUE(wrapped && line);
  EXPECT_LE(wrapped->w, width);
  EXPECT_GE(wrapped->h, line->h * 2);
  SDL_Surface* word = layout.Render("Kindergartenkinder", 40, false, 60, LineAlign::Left);
  ASSERT_NE(word, nullptr);
  EXPECT_GT(word->w, 60);
  EXPECT_LT(word->h, line->h * 2);
  for (SDL_Surface* s : {wrapped, line, word}) SDL_FreeSurface(s);
}

}  // namespace
