#include "video/video_catalogue.h"
#include "tests/platform/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// A base name names the video's folder and file below the video folder, so one that is not a
// plain file name would put a download elsewhere; such entries are skipped, the rest load.
TEST(VideoCatalogueTest, EntriesWhoseBaseNameIsNoPlainFileNameAreSkipped) {
  TempDir dir;
  const std::string file = dir / "videos.json";
  WriteText(file, R"({"videos":[
    {"base":"machli","path":"hindi/videos/machli.mp4"},
    {"base":"..","path":"a.mp4"},
    {"base":".","path":"a.mp4"},
    {"base":"../../.config/autostart","path":"a.mp4"},
    {"base":"/etc","path":"a.mp4"},
    {"base":"a/b","path":"a.mp4"},
    {"base":"a\\b","path":"a.mp4"},
    {"base":"line\nbreak","path":"a.mp4"},
    {"base":"","path":"a.mp4"},
    {"base":"no_path"},
    {"base":"..dots..","path":"hindi/videos/dots.mp4"}
  ]})");
  std::vector<VideoEntry> entries;
  std::string error;
  ASSERT_TRUE(VideoCatalogue::Load(file, entries, error)) << error;
  std::vector<std::string> bases;
  for (const VideoEntry& e : entries) bases.push_back(e.base);
  EXPECT_EQ(bases, (std::vector<std::string>{"machli", "..dots.."}));
}

TEST(VideoCatalogueTest, TheBuiltInListLoadsWhole) {
  std::vector<VideoEntry> entries;
  std::string error;
  ASSERT_TRUE(VideoCatalogue::Load(std::string(RHYMEBOX_SOURCE_DIR) + "/assets/videos.json",
                                   entries, error))
      << error;
  EXPECT_EQ(entries.size(), 12u);
}

TEST(VideoCatalogueTest, AListOfAnotherShapeIsRefusedWithItsReason) {
  TempDir dir;
  for (const char* text : {"", "[]", "{\"videos\":{}}", "{\"videos\":[", "null"}) {
    WriteText(dir / "videos.json", text);
    std::vector<VideoEntry> entries;
    std::string error;
    EXPECT_FALSE(VideoCatalogue::Load(dir / "videos.json", entries, error)) << text;
    EXPECT_NE(error.find("videos.json"), std::string::npos) << text;
  }
}

}  // namespace
