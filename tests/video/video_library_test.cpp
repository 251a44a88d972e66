#include "foundation/video_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VideoLibraryTest, StoppingAllTellsFirstAndCountsOnlyTheDownloadsThatWereRunning) {
  AppScope app;
  std::vector<std::string> calls;
  VideoLibrary::stopping->Subscribe(Delegate<>::Function([&] { calls.push_back("stopping"); }));
  VideoLibrary::DownloadStarted("a", [&] {
    calls.push_back("a");
    return true;
  });
  // A second download of the same video takes the place of the first.
  VideoLibrary::DownloadStarted("b", [&] {
    calls.push_back("b old");
    return true;
  });
  VideoLibrary::DownloadStarted("b", [&] {
    calls.push_back("b");
    return true;
  });
  // One that has ended meanwhile stops nothing.
  VideoLibrary::DownloadStarted("c", [&] {
    calls.push_back("c");
    return false;
  });
  EXPECT_EQ(VideoLibrary::StopAllDownloads(), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"stopping", "a", "b", "c"}));
  // Each registration is stopped once.
  EXPECT_EQ(VideoLibrary::StopAllDownloads(), 0);
}

}  // namespace
