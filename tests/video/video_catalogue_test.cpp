#include "video/video_catalogue.h"

#include "tests/platform/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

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
  TempDir dir;
  const std::string file = dir / "videos.json";
  WriteText(file, nlohmann::json{{"videos", videos}}.dump());

  std::vector<VideoEntry> entries;
  std::string error;
  ASSERT_TRUE(VideoCatalogue::Load(file, entries, error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].base, "first_rhyme");
  EXPECT_EQ(entries[1].base, "last.rhyme");
  for (const auto& name : bad) EXPECT_FALSE(VideoCatalogue::IsSafeName(name)) << name;
}

}  // namespace
