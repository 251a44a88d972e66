/*
 * Checks how remote-config values are loaded from a cached JSON document and an optional override
 * file, and when a typed read gives the caller's default instead. The loading tests put their
 * files into a temporary directory before constructing the config, then look at the result through
 * the getters. The typing test fills a fake config in memory, so it depends on no file.
 */
#include "platform/desktop/json_remote_config.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_remote_config.h"
#include "temp_dir.h"

namespace {

// The keys cover three cases: two are in both files, "keep" is only in the cache and "new" only in
// the override. The defaults passed for these differ from the expected values, so a key that
// failed to load cannot pass by accident.
TEST(JsonRemoteConfig, OverrideReplacesCachedValuesKeyByKey) {
  TempDir dir;
  WriteText(dir / "remote-config.json", R"({"ad_itration": 3, "eu_user": false, "keep": "c"})");
  WriteText(dir / "override.json", R"({"eu_user": true, "ad_itration": 5, "new": 1.5})");
  JsonRemoteConfig config(dir.path.string(), dir / "override.json");
  EXPECT_EQ(config.GetInt("ad_itration", 2), 5);
  EXPECT_TRUE(config.GetBool("eu_user", false));
  EXPECT_EQ(config.GetString("keep", ""), "c");
  EXPECT_FLOAT_EQ(config.GetFloat("new", 0), 1.5f);
  EXPECT_EQ(config.GetString("absent", "dflt"), "dflt");
}

TEST(JsonRemoteConfig, UnreadableDocumentsAreIgnored) {
  // Well-formed, but deep enough to overflow the stack of a recursive reader or copy.
  const std::string deep =
      "{\"n\": 2, \"x\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
  struct Case {
    const char* cache;     // nullptr: no file
    const char* override;  // nullptr: no file
    int expected;
  };
  // An expected -1 is the read's own default and means that neither document supplied n. A bad
  // cache does not stop the override, so row one gives 2, and a cut-off override leaves the cached
  // 1. The deep document has "n": 2 at its start, so a result of 1 shows it was dropped whole and
  // not applied in part.
  const Case cases[] = {
      {"not json", R"({"n": 2})", 2}, {"[1, 2, 3]", nullptr, -1},
      {R"({"n": 1})", "{\"n\": ", 1}, {R"({"n": 1})", nullptr, 1},
      {nullptr, "\"a string\"", -1},  {R"({"n": 1})", deep.c_str(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cache ? c.cache : "-") + " / " + (c.override ? c.override : "-"));
    // A new directory for each case keeps one row's files from being read by the next.
    TempDir dir;
    if (c.cache) WriteText(dir / "remote-config.json", c.cache);
    if (c.override) WriteText(dir / "override.json", c.override);
    JsonRemoteConfig config(dir.path.string(), dir / "override.json");
    EXPECT_EQ(config.GetInt("n", -1), c.expected);
  }
}

TEST(JsonRemoteConfig, ReadsAreStrictlyTyped) {
  FakeRemoteConfig config;
  const nlohmann::json values[] = {true,
                                   1,
                                   -7,
                                   2147483647,
                                   2147483648LL,
                                   -2147483649LL,
                                   1.0,
                                   2.5,
                                   1e300,
                                   "1",
                                   "true",
                                   nullptr,
                                   nlohmann::json::array({1}),
                                   nlohmann::json::object()};
  // Each value is stored under its own JSON text, which keeps 1 and 1.0 apart as "1" and "1.0" and
  // gives 1e300 the key "1e+300".
  for (const auto& value : values) config.Set(value.dump(), value);

  // key, bool, int, float, string (the defaults are true / 99 / 9.5 / "d")
  struct Row {
    const char* key;
    bool b;
    int32_t i;
    float f;
    const char* s;
  };
  // A default in a column means the stored type or range does not suit that read. 2147483648 is
  // one past int32_t, so the int read gives 99 while the float read still works; 1e300 is too
  // large for a float and gives 9.5. Strings are not converted, so "1" is no int.
  const Row rows[] = {
      {"true", true, 99, 9.5f, "d"},
      {"1", true, 1, 1.0f, "d"},
      {"-7", true, -7, -7.0f, "d"},
      {"2147483647", true, 2147483647, 2147483647.0f, "d"},
      {"2147483648", true, 99, 2147483648.0f, "d"},
      {"-2147483649", true, 99, -2147483649.0f, "d"},
      {"1.0", true, 99, 1.0f, "d"},
      {"2.5", true, 99, 2.5f, "d"},
      {"1e+300", true, 99, 9.5f, "d"},
      {"\"1\"", true, 99, 9.5f, "1"},
      {"\"true\"", true, 99, 9.5f, "true"},
      {"null", true, 99, 9.5f, "d"},
      {"[1]", true, 99, 9.5f, "d"},
      {"{}", true, 99, 9.5f, "d"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // An absent key would return the defaults, so without this check a misspelt key would pass in
    // the rows that expect nothing else.
    ASSERT_TRUE(config.Values().contains(row.key));
    EXPECT_EQ(config.GetBool(row.key, true), row.b);
    EXPECT_EQ(config.GetInt(row.key, 99), row.i);
    EXPECT_EQ(config.GetFloat(row.key, 9.5f), row.f);
    EXPECT_EQ(config.GetString(row.key, "d"), row.s);
  }
  // A JSON false is a bool read's answer even though the default is true.
  config.Set("off", false);
  EXPECT_FALSE(config.GetBool("off", true));
}

// The valid save comes first, so reading 1 at the end proves that neither refused text replaced
// it. "[]" parses as JSON but is refused because the document must be an object.
TEST(JsonRemoteConfig, SavedCacheIsReadAtTheNextStartAndBadTextKeepsTheOldCache) {
  TempDir dir;
  ASSERT_TRUE(JsonRemoteConfig::SaveCachedDocument(dir.path.string(), R"({"v": 1})"));
  EXPECT_FALSE(JsonRemoteConfig::SaveCachedDocument(dir.path.string(), "<html>502</html>"));
  EXPECT_FALSE(JsonRemoteConfig::SaveCachedDocument(dir.path.string(), "[]"));
  EXPECT_EQ(JsonRemoteConfig(dir.path.string()).GetInt("v", 0), 1);
  // Refused saves must not leave a temporary file behind either.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
