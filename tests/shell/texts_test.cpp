// The text catalogue: every text in both languages, the long texts beside their Hindi, the
// language from the locale and the parents' choice, and the desktop entry and metainfo names
// in step with the catalogue.

#include "foundation/texts.h"
#include "platform/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string and no error, which is why the tests check
// the English text for being non-empty before they compare.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A multiset ignores the order but keeps repeats. A translation may turn "{0} of {1}" into "{1}
// {0}", but dropping one of two "{0}" makes the sets differ.
std::multiset<std::string> Placeholders(std::string_view text) {
  std::multiset<std::string> found;
  for (size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    size_t close = text.find('}', open);
    // An opening brace with no closing one after it adds nothing.
    if (close != std::string_view::npos)
      found.insert(std::string(text.substr(open, close - open + 1)));
  }
  return found;
}

// What follows `start` in `text`, up to `end`.
std::string After(const std::string& text, const std::string& start, char end = '\n') {
  // Without `start` the result is empty, which callers cannot tell from an empty value.
  size_t at = text.find(start);
  if (at == std::string::npos) return "";
  at += start.size();
  // If `end` is missing, find() gives npos and the length becomes huge. substr() cuts that down to
  // the rest of the text, so a value on the last line still works.
  return text.substr(at, text.find(end, at) - at);
}

TEST(TextsTest, EveryTextHasItsHindiWithTheSamePlaceholdersAndNoTextComesTwice) {
  std::set<std::string_view> seen;
  for (const Texts::Entry& entry : Texts::All()) {
    SCOPED_TRACE(std::string(entry.english));
    EXPECT_FALSE(entry.english.empty());
    // insert() reports false in `second` when the text is already there, so a duplicate is named
    // by the trace of its own entry.
    EXPECT_TRUE(seen.insert(entry.english).second) << "listed twice";
    EXPECT_TRUE(Texts::HasDevanagari(entry.hindi)) << "no Hindi: \"" << entry.hindi << "\"";
    EXPECT_EQ(Placeholders(entry.english), Placeholders(entry.hindi));
  }
  // A floor for the size, because an empty catalogue would pass the loop without one check.
  EXPECT_GT(seen.size(), 50u);
}

TEST(TextsTest, EachLongTextHasAHindiFileWithAsManyParagraphs) {
  const std::string texts = std::string(RHYMEBOX_SOURCE_DIR) + "/assets/texts/";
  for (const char* name : {"help", "faq", "love"}) {
    SCOPED_TRACE(name);
    std::string english = Read(texts + name + ".txt");
    std::string hindi = Read(texts + "hi/" + name + ".txt");
    ASSERT_FALSE(english.empty());
    EXPECT_TRUE(Texts::HasDevanagari(hindi));
    // Counts the blank lines between paragraphs and adds one, so "a\n\nb" gives 2. The search goes
    // on behind the pair it found, so three line ends in a row still count as one gap.
    auto paragraphs = [](const std::string& s) {
      size_t count = 1;
      for (size_t at = s.find("\n\n"); at != std::string::npos; at = s.find("\n\n", at + 2))
        ++count;
      return count;
    };
    EXPECT_EQ(paragraphs(english), paragraphs(hindi));
  }
}

TEST(TextsTest, TheLanguageFollowsTheLocaleUnlessTheParentsChoseOne) {
  struct Case {
    std::string stored, locale;
    Language language;
  };
  // The language part has to be exactly "hi" in either case, ended by a separator or the end of
  // the text, so "hindi" does not match. A stored choice wins over the locale, but the unknown
  // "xx" is passed over and the locale decides. Everything else falls back to English.
  const Case cases[] = {
      {"", "hi_IN.UTF-8", Language::Hindi},
      {"", "hi", Language::Hindi},
      {"", "hi-IN", Language::Hindi},
      {"", "HI_in@devanagari", Language::Hindi},
      {"", "en_GB.UTF-8", Language::English},
      {"", "C.UTF-8", Language::English},
      {"", "", Language::English},
      {"", "hindi", Language::English},
      {"en", "hi_IN.UTF-8", Language::English},
      {"hi", "en_US.UTF-8", Language::Hindi},
      {"xx", "hi_IN", Language::Hindi},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Texts::Choose(c.stored, c.locale), c.language) << c.stored << " " << c.locale;
}

TEST(TextsTest, TheDesktopLocaleIsLcAllThenLcMessagesThenLang) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string locale;
  };
  // Static, so that the lambda below can use it without a capture. The pointers it hands out stay
  // good until the next case replaces the map.
  static std::map<std::string, std::string> environment;
  // A variable that is set but empty counts as not set, so the second case goes on to LC_MESSAGES.
  // With none of the three the locale is empty.
  const Case cases[] = {
      {{{"LC_ALL", "hi_IN.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "en_GB"}}, "hi_IN.UTF-8"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "hi_IN"}, {"LANG", "en_GB"}}, "hi_IN"},
      {{{"LANG", "hi_IN.UTF-8"}}, "hi_IN.UTF-8"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    environment = c.environment;
    std::string got = DesktopHost::LocaleFrom([](const char* name) -> const char* {
      auto it = environment.find(name);
      // Null stands for a variable that is not set, as with getenv().
      return it == environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, c.locale);
  }
}

TEST(TextsTest, PatternsAreFilledInTheirOwnOrderAndTheLanguageSwitchesEveryText) {
  EXPECT_EQ(Texts::Format("{1} of {0} ({1})", {"a", "b"}), "b of a (b)");
  // A placeholder with no argument stays in the text as it is.
  EXPECT_EQ(Texts::Format("{0} and {1}", {"x"}), "x and {1}");
  int changes = 0;
  auto count = [&changes] { ++changes; };
  Texts::Changed().Subscribe(Event<>::Handler::Function(count));
  Texts::SetLanguage(Language::Hindi);
  EXPECT_EQ(Texts::Tr("Erase all Videos?"), "सारे वीडियो मिटा दें?");
  // A text that is not in the catalogue comes back unchanged.
  EXPECT_EQ(Texts::Tr("not in the catalogue"), "not in the catalogue");
  // Setting the language already in use is no change. Of the three calls only the first and the
  // last are counted, which gives the 2 below.
  Texts::SetLanguage(Language::Hindi);
  Texts::SetLanguage(Language::English);
  EXPECT_EQ(Texts::Tr("Erase all Videos?"), "Erase all Videos?");
  EXPECT_EQ(changes, 2);
  // The handler refers to the local counter, so it must be gone before the test returns and a
  // later test switches the language.
  Texts::Changed().Clear();
}

// The names a desktop shows for the app are the catalogue's, in both files.
TEST(TextsTest, TheDesktopEntryAndTheMetainfoCarryTheCataloguesHindiNames) {
  const std::string dist = std::string(RHYMEBOX_SOURCE_DIR) + "/dist/";
  const std::string entry = Read(dist + "rhymebox.desktop");
  const std::string metainfo = Read(dist + "com.rhymebox.hindirhymes.metainfo.xml");
  // The line end before the key makes it match only at the start of a line. Without it, a search
  // for "Name=" could stop inside "GenericName=".
  auto value = [&entry](const std::string& key) { return After(entry, "\n" + key + "="); };
  // Builds the exact opening tag, with or without the language attribute, and reads up to the next
  // '<'. The first such element in the file is the one compared.
  auto element = [&metainfo](const std::string& name, const std::string& lang) {
    return After(metainfo, "<" + name + (lang.empty() ? "" : " xml:lang=\"" + lang + "\"") + ">",
                 '<');
  };
  Texts::SetLanguage(Language::Hindi);
  for (const char* key : {"Name", "GenericName", "Comment"}) {
    SCOPED_TRACE(key);
    std::string english = value(key);
    ASSERT_FALSE(english.empty());
    // Tr() returns a text it does not know unchanged, so an English name missing from the
    // catalogue fails here against the file's Hindi one.
    EXPECT_EQ(value(std::string(key) + "[hi]"), Texts::Tr(english));
  }
  for (const char* name : {"name", "summary"}) {
    SCOPED_TRACE(name);
    std::string english = element(name, "");
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(element(name, "hi"), Texts::Tr(english));
  }
  Texts::SetLanguage(Language::English);
}

}  // namespace
