// The download of a video through the real web client against a loopback server: every way a
// transfer can end, and a kill in the middle of writing the file.

#include "engine/ui/button.h"
#include "foundation/songs_constants.h"
#include "foundation/video_file.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"
#include "platform/desktop/curl_web.h"
#include "platform/desktop/sha256.h"
#include "platform/platform.h"
#include "playback/playlist_handler.h"
#include "scenes/video_prefabs.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/test_world.h"
#include "tests/web/loopback_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Fills a buffer with bytes that depend on their position, so a lost, repeated or shifted block
// shows up in a comparison. The first bytes are 0, 131 and 6 (262 & 0xff). The `i / 977` term
// breaks the 256-byte cycle: byte 977 is 244 where the product alone would give 243.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
  return bytes;
}

// Keeps the stalled transfer well inside the 20 s that Download() waits, so that the client gives
// up before the test does.
CurlWebLimits ShortLimits() {
  CurlWebLimits limits;
  limits.connectTimeout = 1s;
  limits.lowSpeedTime = 1s;
  limits.lowSpeedBytesPerSecond = 1000;
  return limits;
}

// Member order matters here. The server's handlers read `body` and `damaged`, so both are declared
// before `server` and outlive it, and `web` comes last so that it is destroyed first, while the
// server and the world still exist.
class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http.Get("/cdn/videos/ok.mp4", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "video/mp4");
    });
    server.http.Get(
        "/cdn/videos/stall.mp4", [this](const httplib::Request&, httplib::Response& res) {
          // Announces 100000 bytes, sends four, then holds the connection open without sending
          // more. The client has to end this transfer by itself; the provider returns only once
          // the server is stopping.
          res.set_content_provider(100000, "video/mp4",
                                   [this](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) return sink.write("ftyp", 4);
                                     server.HoldUntilStopped();
                                     return false;
                                   });
        });
    // The video with one byte changed until `damaged` is cleared.
    server.http.Get("/cdn/videos/checked.mp4",
                    [this](const httplib::Request&, httplib::Response& res) {
                      // Works on a copy, so `body` stays the intact reference. Flipping one bit at
                      // byte 1,500,000 keeps the length right, which leaves the digest as the way
                      // to notice the damage.
                      std::string served = body;
                      if (damaged) served[served.size() / 2] ^= 0x01;
                      res.set_content(served, "video/mp4");
                    });
    server.http.Get("/cdn/videos/short.mp4", [](const httplib::Request&, httplib::Response& res) {
      // Promises 1000 bytes and breaks off after 500, so the client sees a body shorter than the
      // announced length.
      res.set_content_provider(1000, "video/mp4",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0)
                                   return sink.write(std::string(500, 'x').data(), 500);
                                 return false;
                               });
    });
    server.http.Get("/cdn/videos/to_file.mp4", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server.Start();
    // Downloads land in the temporary folder that FileOf() looks in.
    world.fakes.host.persistentDataPath = data.path.string();
    world.fakes.permissions.SetGranted(VideoButton::STORAGE_PERMISSION, true);
    Services().web = &web;
    // Download() runs nothing but frames, so this pump is what moves the web client's transfers
    // forward while it waits.
    world.engine().AddPlatformPump([this] { web.Poll(); });
    // A global, set again before each test of this fixture, so a test may point it elsewhere
    // without affecting the next one.
    SongsActivity::Constants::SONGS_CDN_PREFIX = server.Url("/cdn");
  }
  // The service pointer refers to a member of this fixture and must not outlive it.
  void TearDown() override { Services().web = nullptr; }

  // Builds a catalogue row and returns the button of the first name; `names` must not be empty. A
  // name such as "ok" becomes "videos/ok.mp4", which matches the server's "/cdn/videos/ok.mp4"
  // route. The default size and digest give the download nothing to be checked against.
  VideoButton* Row(const std::vector<std::string>& names, int64_t size = -1,
                   const std::string& sha256 = "") {
    std::vector<VideoEntry> entries;
    for (const auto& name : names)
      entries.push_back({name, name, "", "videos/" + name + ".mp4", "", size, sha256});
    GameObject* root = world.engine().AddToActiveScene(GameObject::Create("Catalogue"));
    root->AddComponent<PlaylistHandler>();
    BuildVideoRow(root, entries, ButtonType::Big);
    world.Frame();
    return world.Find(names.front())->GetComponent<VideoButton>();
  }

  // Frames on the real clock's pace until the button's download has ended.
  bool Download(VideoButton* button) {
    button->gameObject()->GetComponent<::Button>()->Press();
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (button->isDownloading && std::chrono::steady_clock::now() < deadline) {
      world.Frame();
      std::this_thread::sleep_for(1ms);
    }
    // True means that no download is running any more, not that it succeeded, so callers check the
    // action and the file as well.
    return !button->isDownloading;
  }

  std::string FileOf(const std::string& name) const {
    return (data.path / "PlayLocalFolder" / name / (name + ".mp4")).string();
  }

  std::string body = Pattern(3'000'000);
  // Atomic because the test changes it while the server's handler reads it on another thread.
  std::atomic<bool> damaged{false};
  LoopbackServer server;
  TempDir data;
  TestWorld world;
  CurlWeb web{ShortLimits()};
};

TEST_F(DownloadTest, ADownloadedVideoIsByteIdenticalToTheServersFile) {
  VideoButton* button = Row({"ok", "other"});
  ASSERT_TRUE(Download(button));
  EXPECT_TRUE(button->isReadyToPlay);
  EXPECT_EQ(button->action, CurrentAction::Play);
  EXPECT_EQ(ReadText(FileOf("ok")), body);
  EXPECT_FALSE(std::filesystem::exists(FileOf("ok") + VideoButton::PARTIAL_SUFFIX));
  // Two videos are in the row and one was fetched: the playlist counts what can be played, not
  // what is listed.
  EXPECT_EQ(PlaylistHandler::Instance->Count(), 1);
}

TEST_F(DownloadTest, EveryFailedTransferGivesTheBadgeBackAndLeavesNoFile) {
  struct Case {
    const char* name;
    const char* why;
  };
  // "missing" has no route on the server, which therefore answers 404.
  for (Case c : {Case{"missing", "404"}, Case{"stall", "stalled"}, Case{"short", "short body"},
                 Case{"to_file", "redirect to file://"}}) {
    SCOPED_TRACE(c.why);
    // Without this the events of earlier cases would add up and the count of one below would fail
    // from the second case on.
    world.ClearEvents();
    VideoButton* button = Row({c.name});
    ASSERT_TRUE(Download(button));
    EXPECT_EQ(button->action, CurrentAction::Download);
    EXPECT_FALSE(button->isReadyToPlay);
    EXPECT_FALSE(std::filesystem::exists(FileOf(c.name)));
    auto failed = world.Events("download_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FALSE(failed[0]["reason"].get<std::string>().empty());
  }
}

TEST_F(DownloadTest, AVideoThatArrivesDamagedIsRefusedAndTheNextTapFetchesItWhole) {
  // The digest is taken from the intact body, as a catalogue entry would carry it, so the damaged
  // copy matches in size but not in hash.
  Sha256 hash;
  hash.Update(body.data(), body.size());
  const std::string digest = hash.HexDigest();
  damaged = true;
  VideoButton* button = Row({"checked"}, static_cast<int64_t>(body.size()), digest);
  ASSERT_TRUE(Download(button));
  EXPECT_EQ(button->action, CurrentAction::Download);
  EXPECT_FALSE(button->isReadyToPlay);
  EXPECT_FALSE(std::filesystem::exists(FileOf("checked")));
  EXPECT_FALSE(std::filesystem::exists(FileOf("checked") + VideoButton::PARTIAL_SUFFIX));
  auto failed = world.Events("download_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_NE(failed[0]["reason"].get<std::string>().find("SHA-256"), std::string::npos);

  // The same button is pressed again without rebuilding the row, so the refusal must have left it
  // ready for another try.
  damaged = false;
  ASSERT_TRUE(Download(button));
  EXPECT_EQ(button->action, CurrentAction::Play);
  EXPECT_TRUE(button->isReadyToPlay);
  EXPECT_EQ(ReadText(FileOf("checked")), body);
}

TEST_F(DownloadTest, ARefusedConnectionIsARequestError) {
  // Nothing listens on this port, so the connection is refused. The prefix has to change before
  // the press that starts the download.
  SongsActivity::Constants::SONGS_CDN_PREFIX =
      "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/cdn";
  VideoButton* button = Row({"ok"});
  ASSERT_TRUE(Download(button));
  EXPECT_EQ(button->action, CurrentAction::Download);
  EXPECT_TRUE(world.Saw("download_failed"));
}

TEST_F(DownloadTest, NetworkOffMidTransferEndsTheDownloadAsARequestError) {
  // The stalled video cannot finish by itself between the two frames, so the transfer is still
  // open when the network goes off. One frame must then be enough to end it, with no wait for the
  // low-speed limit.
  VideoButton* button = Row({"stall"});
  button->gameObject()->GetComponent<::Button>()->Press();
  world.Frame();
  web.SetOnline(false);
  world.Frame();
  EXPECT_FALSE(button->isDownloading);
  EXPECT_EQ(button->action, CurrentAction::Download);
}

// A kill while the file is being written: the bytes go to a partial file that never takes the
// video's name. The partial file is a pipe here, so the writer is certain to be killed in the
// middle of its write.
TEST(VideoFileKill, AKillDuringTheWriteLeavesNoVideoFile) {
  TempDir data;
  const std::string folder = data / "PlayLocalFolder";
  std::filesystem::create_directories(folder + "/a");
  const std::string file = folder + "/a/a.mp4";
  const std::string partial = file + VideoButton::PARTIAL_SUFFIX;
  // Opening a pipe for writing waits for a reader, so the child and the parent meet at their
  // open() calls.
  ASSERT_EQ(mkfifo(partial.c_str(), 0600), 0);

  pid_t child = fork();
  if (child == 0) {
    // At 4 MiB this is far more than a pipe buffers, so the child blocks in its write once the
    // parent stops reading.
    std::vector<uint8_t> bytes(4 * 1024 * 1024, 0x42);
    std::string error;
    VideoFile::WriteWhole(file, partial, bytes, error);
    // Leaves without running destructors or exit handlers, which belong to the parent's test run
    // and its temporary folder.
    _exit(0);
  }
  // Read a little, so that the writer is inside write() with more to go, then kill it.
  int fd = open(partial.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char buffer[4096];
  ASSERT_GT(read(fd, buffer, sizeof(buffer)), 0);
  // SIGKILL cannot be caught, so the child gets no chance to clean up or rename.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // The read end stays open until the child is gone; closing it earlier could end the write with a
  // broken pipe instead of the kill.
  close(fd);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
