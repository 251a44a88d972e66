/*
 * Checks the shared settings store: JSON files and key=value assignments are merged over what it
 * already holds, typed reads convert a value or fall back, and Describe gives text fit for a log.
 * Because the tests all work on the one object from Settings::Get(), the fixture clears it before
 * and after each of them.
 */
#include "platform/settings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>

#include "temp_dir.h"

namespace {

struct SettingsTest : ::testing::Test {
  void SetUp() override { Settings::Get().Clear(); }
  void TearDown() override { Settings::Get().Clear(); }
  Settings& settings = Settings::Get();
};

// The three bad files are a cut-off document, valid JSON that is not an object, and a path that
// does not exist. They are merged last, so the final reads show that none of them cleared or
// altered anything. "keep" appears only in the base file and must survive the user file.
TEST_F(SettingsTest, FilesMergeOverEarlierValuesAndBadFilesChangeNothing) {
  TempDir dir;
  WriteText(dir / "base.json", R"({"cdn_host": "https://a.example", "fill": 0.5, "keep": 1})");
  WriteText(dir / "user.json", R"({"cdn_host": "https://b.example", "fill": 0.25})");
  WriteText(dir / "broken.json", R"({"cdn_host": )");
  WriteText(dir / "array.json", R"(["cdn_host"])");
  ASSERT_TRUE(settings.MergeFile(dir / "base.json"));
  ASSERT_TRUE(settings.MergeFile(dir / "user.json"));
  EXPECT_FALSE(settings.MergeFile(dir / "broken.json"));
  EXPECT_FALSE(settings.MergeFile(dir / "array.json"));
  EXPECT_FALSE(settings.MergeFile(dir / "missing.json"));
  EXPECT_EQ(settings.String("cdn_host"), "https://b.example");
  EXPECT_FLOAT_EQ(settings.Float("fill"), 0.25f);
  EXPECT_EQ(settings.Int("keep"), 1);
}

TEST_F(SettingsTest, AssignmentsParseTheirValueAsJsonWhenTheyCan) {
  struct Case {
    const char* assignment;
    const char* key;
    nlohmann::json expected;
  };
  // The split is at the first equals sign, so the URL keeps the one in its query. Text that parses
  // as JSON takes that type, which is why the quoted value loses its quotes; text that does not
  // parse is kept as a string.
  const Case cases[] = {
      {"n=12", "n", 12},
      {"f=0.9", "f", 0.9},
      {"b=true", "b", true},
      {"s=hello world", "s", "hello world"},
      {"e=", "e", ""},
      {"id=007", "id", "007"},  // not a JSON number
      {"url=https://x.example/?a=b", "url", "https://x.example/?a=b"},
      {"q=\"quoted\"", "q", "quoted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    ASSERT_TRUE(settings.MergeAssignment(c.assignment));
    ASSERT_TRUE(settings.Has(c.key));
    // The type of the expected value picks the read to test. The "?" default cannot be mistaken
    // for any expected string.
    if (c.expected.is_string()) {
      EXPECT_EQ(settings.String(c.key, "?"), c.expected.get<std::string>());
    } else if (c.expected.is_number_integer()) {
      EXPECT_EQ(settings.Int(c.key), c.expected.get<int>());
    } else if (c.expected.is_number_float()) {
      EXPECT_FLOAT_EQ(settings.Float(c.key), c.expected.get<float>());
    } else {
      EXPECT_EQ(settings.Bool(c.key), c.expected.get<bool>());
    }
  }
  // An assignment needs both an equals sign and a key before it.
  EXPECT_FALSE(settings.MergeAssignment("no-equals-sign"));
  EXPECT_FALSE(settings.MergeAssignment("=value"));
}

// A command line is bytes, not necessarily UTF-8: such a value is kept as typed and logged
// with a replacement character instead of ending the program with an exception.
TEST_F(SettingsTest, AnAssignmentThatIsNotUtf8IsKeptAndDescribed) {
  ASSERT_TRUE(settings.MergeAssignment("cdn_host=sa\xa8\xa8"));
  EXPECT_EQ(settings.String("cdn_host"), "sa\xa8\xa8");
  // Each of the two invalid bytes becomes one U+FFFD, which is EF BF BD in UTF-8. Only the
  // description changes; the stored value keeps its bytes.
  EXPECT_EQ(settings.Describe("cdn_host"), "\"sa\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

// A float with no fraction can be read as an int, so 3.0 gives 3, but 1e12 does not fit an int and
// gives the default. "yes" is not taken as a number, and the bool read returns the default it was
// given.
TEST_F(SettingsTest, TypedReadsAcceptHandTypedFormsAndFallBackOtherwise) {
  settings.Set("placement", 40001);  // "--set placement=40001" gives a number
  settings.Set("whole", 3.0);
  settings.Set("big", 1e12);
  settings.Set("word", "yes");
  EXPECT_EQ(settings.String("placement"), "40001");
  EXPECT_EQ(settings.Int("whole"), 3);
  EXPECT_EQ(settings.Int("big", -1), -1);
  EXPECT_EQ(settings.Int("word", -1), -1);
  EXPECT_TRUE(settings.Bool("word", true));
  EXPECT_EQ(settings.String("absent", "fb"), "fb");
}

TEST_F(SettingsTest, CredentialValuesAreNeverDescribed) {
  settings.Set("kidoz_security_token", "s3cr3t");
  settings.Set("cdn_host", "https://a.example");
  // The decision rests on the key's name alone: API_KEY was never set here and still counts as
  // secret, in upper case too.
  EXPECT_TRUE(Settings::IsSecretKey("kidoz_security_token"));
  EXPECT_TRUE(Settings::IsSecretKey("API_KEY"));
  EXPECT_FALSE(Settings::IsSecretKey("cdn_host"));
  EXPECT_EQ(settings.Describe("kidoz_security_token"), "<hidden>");
  EXPECT_EQ(settings.Describe("cdn_host"), "\"https://a.example\"");
}

TEST_F(SettingsTest, BuiltInSettingsFileHoldsTheAccountValuesInTheirForms) {
  ASSERT_TRUE(settings.MergeFile(std::string(RHYMEBOX_SOURCE_DIR) + "/assets/settings.json"));
  EXPECT_EQ(settings.String("package_id"), "com.rhymebox.hindirhymes");
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(settings.String("cdn_host").rfind("https://", 0), 0u);
  EXPECT_NE(settings.String("admob_app_id").find('~'), std::string::npos);
  const char* placements[] = {"sa_tab_banner_id", "sa_mob_banner_id", "sa_tab_interstitial_id",
                              "sa_mob_interstitial_id", "sa_video_id"};
  // The set catches two placements that share an id: five keys must leave five different entries.
  std::set<std::string> seen;
  for (const char* key : placements) {
    std::string id = settings.String(key);
    EXPECT_EQ(id.size(), 5u) << key;
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << key;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(settings.String("kidoz_security_token").size(), 32u);
}

}  // namespace
