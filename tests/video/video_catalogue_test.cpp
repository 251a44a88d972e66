#include "library/video_catalogue.h"

#include "tests/platform/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Writes `videos` as a content list and loads it back.
std::vector<VideoEntry> Loaded(const nlohmann::json& videos) {
  TempDir dir;
  const std::string file = dir / "videos.json";
  WriteText(file, nlohmann::json{{"videos", videos}}.dump());
  std::vector<VideoEntry> entries;
  std::string error;
  EXPECT_TRUE(VideoCatalogue::Load(file, entries, error)) << error;
  return entries;
}

// A base name names a folder and a file on the device: anything that could climb out of the
// video folder, hide a file or cut a path short is skipped, and the rest of the list stays.
TEST(VideoCatalogueTest, EntriesWhoseNameCannotNameAFileAreSkipped) {
  const std::vector<std::string> bad = {"",         ".",         "..",
                                        "../prefs", "a/b",       "a\\b",
                                        ".hidden",  "tab\there", std::string("nul\0x", 5),
                                        "del\x7f"};
  nlohmann::json videos = nlohmann::json::array();
  videos.push_back({{"base", "first_rhyme"}, {"title", "t"}, {"path", "v/first.mp4"}});
  for (const auto& name : bad) videos.push_back({{"base", name}, {"path", "v/x.mp4"}});
  videos.push_back({{"base", "last.rhyme"}, {"title", "t"}, {"path", "v/last.mp4"}});
  std::vector<VideoEntry> entries = Loaded(videos);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].base, "first_rhyme");
  EXPECT_EQ(entries[1].base, "last.rhyme");
  for (const auto& name : bad) EXPECT_FALSE(VideoCatalogue::IsSafeName(name)) << name;
}

}  // namespace

// Size and SHA-256 are optional (older lists have neither); a malformed one drops its entry
// rather than letting a download go unchecked.
TEST(VideoCatalogueTest, SizeAndSha256AreReadWhenGivenAndAMalformedOneDropsItsEntry) {
  const std::string hex(64, 'a');
  const std::string mixed = "ABCDEF" + std::string(58, '0');
  nlohmann::json videos = nlohmann::json::array({
      {{"base", "old"}, {"path", "v/old.mp4"}},
      {{"base", "checked"}, {"path", "v/c.mp4"}, {"size", 123456}, {"sha256", mixed}},
      {{"base", "negative"}, {"path", "v/n.mp4"}, {"size", -1}},
      {{"base", "fraction"}, {"path", "v/f.mp4"}, {"size", 1.5}},
      {{"base", "text_size"}, {"path", "v/t.mp4"}, {"size", "12"}},
      {{"base", "short_hash"}, {"path", "v/s.mp4"}, {"sha256", hex.substr(1)}},
      {{"base", "not_hex"}, {"path", "v/x.mp4"}, {"sha256", std::string(63, 'a') + "g"}},
      {{"base", "hash_number"}, {"path", "v/h.mp4"}, {"sha256", 7}},
      {{"base", "only_size"}, {"path", "v/o.mp4"}, {"size", 0}},
  });
  std::vector<VideoEntry> entries = Loaded(videos);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].base, "old");
  EXPECT_EQ(entries[0].size, -1);
  EXPECT_EQ(entries[0].sha256, "");
  EXPECT_EQ(entries[1].base, "checked");
  EXPECT_EQ(entries[1].size, 123456);
  EXPECT_EQ(entries[1].sha256, "abcdef" + std::string(58, '0'));
  EXPECT_EQ(entries[2].base, "only_size");
  EXPECT_EQ(entries[2].size, 0);
}
