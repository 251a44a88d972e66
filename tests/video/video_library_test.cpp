/*
 * Exercises the library that keeps download records and stored files independently of the buttons.
 * A download can be started from an entry or, once a catalogue is set, by name; its request then
 * runs as the world steps, and DownloadEnded or the library's own follow-up turns the result into
 * a stored file or a recorded failure. The signals go into one list, so a single comparison checks
 * both what was announced and in which order.
 */
#include "foundation/video_library.h"

#include "tests/video/video_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class VideoLibraryTest : public VideoWorld {
 protected:
  std::vector<std::string> calls;
  // Called by a test at the point where recording should begin, so that signals raised by its
  // earlier preparation stay out of the list.
  void Listen() {
    VideoLibrary::stopping->Subscribe(
        Delegate<>::Function([this] { calls.push_back("stopping"); }));
    VideoLibrary::downloadStopped->Subscribe(Delegate<const std::string&>::Function(
        [this](const std::string& name) { calls.push_back("stopped " + name); }));
    VideoLibrary::removed->Subscribe(Delegate<const std::string&>::Function(
        [this](const std::string& name) { calls.push_back("removed " + name); }));
    VideoLibrary::storedChanged->Subscribe(
        Delegate<>::Function([this] { calls.push_back("stored changed"); }));
  }
};

TEST_F(VideoLibraryTest, StoppingAllTellsFirstAndStopsOnlyTheDownloadsThatAreRunning) {
  Listen();
  std::vector<VideoEntry> videos = Entries({"a", "b", "c"});
  web.Hold(UrlOf("a"));
  web.Hold(UrlOf("b"));
  web.Respond(UrlOf("c"), "video");
  VideoLibrary::StartDownload(videos[0]);
  std::shared_ptr<FileDownload> replaced = VideoLibrary::StartDownload(videos[1]);
  // A second download of the same video takes the place of the first, which ends.
  std::shared_ptr<FileDownload> b = VideoLibrary::StartDownload(videos[1]);
  EXPECT_TRUE(replaced->IsDone());
  VideoLibrary::StartDownload(videos[2]);
  world.Frame();
  // One that has ended meanwhile stops nothing.
  ASSERT_TRUE(VideoLibrary::RequestOf("c")->IsDone());
  // A finished request still has to be settled, and calling DownloadEnded directly does so without
  // waiting.
  VideoLibrary::DownloadEnded("c");
  EXPECT_TRUE(VideoLibrary::IsStored("c"));
  EXPECT_TRUE(VideoLibrary::AnyDownloading());

  // Counts "a" and "b" once each: the replaced request for "b" is no longer tracked and "c" has
  // ended. The exact list below also shows that replacing "b" announced no stop.
  EXPECT_EQ(VideoLibrary::StopAllDownloads(), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"stopping", "stopped a", "stopped b"}));
  EXPECT_TRUE(b->IsDone());
  EXPECT_EQ(b->Failure(), DownloadFailure::Aborted);
  EXPECT_FALSE(VideoLibrary::AnyDownloading());
  EXPECT_FALSE(std::filesystem::exists(VideoLibrary::FileOf("a") + VideoLibrary::PARTIAL_SUFFIX));
  // Each download is stopped once.
  EXPECT_EQ(VideoLibrary::StopAllDownloads(), 0);
}

TEST_F(VideoLibraryTest, ADownloadRecordsHowItEnded) {
  std::vector<VideoEntry> videos = Entries({"good", "bad"});
  web.Respond(UrlOf("good"), "video");
  web.Fail(UrlOf("bad"), "cut short", DownloadFailure::CutShort);
  for (const VideoEntry& video : videos) VideoLibrary::StartDownload(video);
  EXPECT_EQ(VideoLibrary::DownloadOf("good").state, DownloadState::Running);
  world.Frame();
  // The same call serves both outcomes, as the library reads from the request how it ended.
  // Success goes back to Idle and lets go of the request; failure keeps its kind and text for
  // later readers.
  for (const VideoEntry& video : videos) VideoLibrary::DownloadEnded(video.base);
  VideoDownload good = VideoLibrary::DownloadOf("good");
  VideoDownload bad = VideoLibrary::DownloadOf("bad");
  EXPECT_EQ(good.state, DownloadState::Idle);
  EXPECT_EQ(good.request, nullptr);
  EXPECT_EQ(bad.state, DownloadState::Failed);
  EXPECT_EQ(bad.failure, DownloadFailure::CutShort);
  EXPECT_EQ(bad.error, "cut short");
  // A name that was never downloaded reads as Idle, so callers need not check first.
  EXPECT_EQ(VideoLibrary::DownloadOf("never").state, DownloadState::Idle);
}

TEST_F(VideoLibraryTest, RemovingStopsTheDownloadDeletesTheFolderAndTellsTheViews) {
  PlaceFile("a", "12345");
  VideoLibrary::SetCatalogue(Entries({"a", "b"}));
  EXPECT_EQ(VideoLibrary::StoredNames(), (std::vector<std::string>{"a"}));
  web.Hold(UrlOf("b"));
  VideoLibrary::StartDownload(Entries({"b"})[0]);
  Listen();
  // Returns the bytes freed: 5 for "12345", and 0 for "b", which has no finished file yet but is
  // still announced as removed.
  EXPECT_EQ(VideoLibrary::Remove("a"), 5u);
  EXPECT_EQ(VideoLibrary::Remove("b"), 0u);
  // For "b" the stop comes before the removal, so a running download cannot write into a folder
  // that is being deleted.
  EXPECT_EQ(calls, (std::vector<std::string>{"removed a", "stored changed", "stopped b",
                                             "removed b", "stored changed"}));
  EXPECT_FALSE(std::filesystem::exists(VideoLibrary::FolderOf("a")));
  EXPECT_TRUE(VideoLibrary::StoredNames().empty());
  auto removed = world.Events("video_removed");
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0]["bytes"], 5);
  EXPECT_EQ(removed[1]["download_stopped"], true);
}

TEST_F(VideoLibraryTest, TheLibraryEndsItsDownloadsWithNoViewToFollowThem) {
  Listen();
  VideoLibrary::downloadEnded->Subscribe(Delegate<const std::string&>::Function(
      [this](const std::string& name) { calls.push_back("ended " + name); }));
  VideoLibrary::SetCatalogue(Entries({"good", "bad"}));
  web.Respond(UrlOf("good"), "video");
  web.Fail(UrlOf("bad"), "cut short", DownloadFailure::CutShort);
  ASSERT_TRUE(VideoLibrary::StartDownload("good", true));
  ASSERT_TRUE(VideoLibrary::StartDownload("bad", false));
  // A name can only be started if the catalogue has an entry for it; otherwise nothing begins and
  // the call returns false.
  EXPECT_FALSE(VideoLibrary::StartDownload("not in the catalogue", false));
  world.Step(0.2);
  // A failure ends at once; a complete file counts as downloading a little longer.
  EXPECT_EQ(calls, (std::vector<std::string>{"ended bad"}));
  EXPECT_EQ(VideoLibrary::DownloadOf("bad").failure, DownloadFailure::CutShort);
  EXPECT_TRUE(VideoLibrary::IsDownloading("good"));
  // Together with the 0.2 already stepped this passes the settling time. Only the success is
  // followed by "stored changed", since the failure added no file.
  world.Step(VideoLibrary::SETTLE_SECONDS);
  EXPECT_EQ(calls, (std::vector<std::string>{"ended bad", "ended good", "stored changed"}));
  VideoDownload good = VideoLibrary::DownloadOf("good");
  EXPECT_EQ(good.state, DownloadState::Idle);
  // The flag given to StartDownload outlives the download, so it can still be read once the state
  // is Idle again.
  EXPECT_TRUE(good.quiet);
  EXPECT_TRUE(VideoLibrary::IsStored("good"));
  ASSERT_EQ(world.Events("download_done").size(), 1u);
  ASSERT_EQ(world.Events("download_failed").size(), 1u);
  EXPECT_EQ(world.Events("download_failed")[0]["reason"], "cut short");
}

}  // namespace
