// The desktop player against real libVLC on small clips generated with ffmpeg.
#include "platform/desktop/vlc_video_player.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/main_thread.h"
#include "platform/desktop/vlc_plugin_preload.h"

// Never released: it lives as long as the process. Not static, so the store is not dropped
// as unread.
libvlc_instance_t* keptLibVlcInstance = nullptr;

namespace {

// libVLC unloads its plugins when its last instance is released, and what the plugins'
// libraries allocated as they loaded then looks leaked. One idle instance kept for the whole
// run keeps them loaded, so the leak check at exit sees only our own allocations.
struct KeepLibVlcPluginsLoaded : ::testing::Environment {
  void SetUp() override {
    const char* arguments[] = {"--quiet"};
    keptLibVlcInstance = libvlc_new(1, arguments);
  }
};
const auto* const keepPluginsLoaded =
    ::testing::AddGlobalTestEnvironment(new KeepLibVlcPluginsLoaded);

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool HaveFfmpeg() {
  return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
}

// A clip of testsrc bars and a tone, made once per machine: test processes run in parallel,
// so each writes a private file and renames it into place.
std::string Clip(int width, int height, double seconds) {
  fs::path dir = fs::temp_directory_path() / "rhymebox-test-media";
  fs::create_directories(dir);
  fs::path clip = dir / fmt::format("testsrc-{}x{}-{}s.mp4", width, height, seconds);
  if (fs::exists(clip)) return clip.string();
  fs::path part = dir / fmt::format("{}.{}.part.mp4", clip.stem().string(), getpid());
  std::string command = fmt::format(
      "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size={}x{}:rate=25:duration={} "
      "-f lavfi -i sine=frequency=440:duration={} -c:v libx264 -pix_fmt yuv420p -c:a aac "
      "-shortest '{}'",
      width, height, seconds, seconds, part.string());
  if (std::system(command.c_str()) != 0) return "";
  fs::rename(part, clip);
  return clip.string();
}

struct VlcPlayerFixture : ::testing::Test {
  VlcVideoPlayer player;
  std::vector<std::string> events;

  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_TRUE(player.IsAvailable());
    MainThread::Clear();
    player.onPathPrepared = [this](const std::string& path) {
      events.push_back("prepared " + path);
    };
    player.onPlaying = [this] { events.push_back("playing"); };
    player.onEndReached = [this] { events.push_back("end"); };
    player.onError = [this](const std::string& message) { events.push_back("error " + message); };
  }
  void TearDown() override { MainThread::Clear(); }

  // Drains the main-thread queue every 5 ms until `done` or the deadline.
  bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 20s) {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (true) {
      MainThread::Drain();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(5ms);
    }
  }
  bool WaitForEvent(const std::string& event, std::chrono::milliseconds deadline = 20s) {
    return DrainUntil(
        [&] { return std::find(events.begin(), events.end(), event) != events.end(); }, deadline);
  }
  bool WaitForFrame(VideoFrame& frame) {
    return DrainUntil([&] { return player.TakeFrame(frame); });
  }
};

bool HasColour(const VideoFrame& frame) {
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.pixels.data() + static_cast<size_t>(y) * frame.pitch;
    for (int x = 0; x < frame.width * 4; ++x) {
      if (x % 4 != 3 && row[x] > 32) return true;
    }
  }
  return false;
}

bool IsBlack(const VideoFrame& frame) {
  return std::all_of(frame.pixels.begin(), frame.pixels.end(), [](uint8_t b) { return b == 0; });
}

TEST_F(VlcPlayerFixture, NothingIsOpenBeforePlay) {
  EXPECT_FALSE(player.HasMedia());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Time(), -1);
  EXPECT_EQ(player.Length(), -1);
  player.SetPosition(0.5f);
  player.Pause();
  player.Stop(false);
  VideoFrame frame;
  EXPECT_FALSE(player.TakeFrame(frame));
}

TEST_F(VlcPlayerFixture, PlaysAClipThroughPauseAndResumeToItsEnd) {
  std::string clip = Clip(160, 120, 2);
  ASSERT_FALSE(clip.empty());
  player.SetPath(clip);
  player.Play();
  EXPECT_TRUE(player.HasMedia());
  ASSERT_TRUE(WaitForEvent("playing"));
  EXPECT_EQ(events, (std::vector<std::string>{"prepared " + clip, "playing"}));
  EXPECT_NEAR(static_cast<double>(player.Length()), 2000.0, 100.0);

  // The picture has the clip's own size (the decoder pads 120 to 128 lines) and content.
  VideoFrame frame;
  ASSERT_TRUE(WaitForFrame(frame));
  EXPECT_EQ(frame.width, 160);
  EXPECT_EQ(frame.height, 120);
  EXPECT_EQ(frame.pitch, 160 * 4);
  EXPECT_EQ(frame.pixels.size(), 160u * 4 * 120);
  EXPECT_TRUE(HasColour(frame));

  int64_t start = player.Time();
  ASSERT_TRUE(DrainUntil([&] { return player.Time() > start + 200; }));
  EXPECT_TRUE(player.IsPlaying());

  player.Pause();
  EXPECT_FALSE(player.IsPlaying());
  std::this_thread::sleep_for(250ms);  // let the pause take effect
  player.TakeFrame(frame);             // the picture it stopped on
  int64_t pausedAt = player.Time();
  std::this_thread::sleep_for(300ms);
  EXPECT_LE(player.Time(), pausedAt + 40);
  EXPECT_FALSE(player.TakeFrame(frame)) << "the paused picture shown again is no new frame";
  EXPECT_TRUE(player.HasMedia());

  events.clear();
  player.Play();
  ASSERT_TRUE(WaitForEvent("playing"));
  EXPECT_TRUE(DrainUntil([&] { return player.Time() > pausedAt + 200; }));

  ASSERT_TRUE(WaitForEvent("end"));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1);

  // Stopping with clear turns the picture black and closes the media.
  player.Stop(true);
  EXPECT_FALSE(player.HasMedia());
  EXPECT_EQ(player.Time(), -1);
  ASSERT_TRUE(player.TakeFrame(frame));
  EXPECT_EQ(frame.pixels.size(), static_cast<size_t>(frame.pitch) * frame.height);
  EXPECT_TRUE(IsBlack(frame));
  EXPECT_FALSE(player.TakeFrame(frame));
}

TEST_F(VlcPlayerFixture, PlayAfterTheEndStartsOver) {
  std::string clip = Clip(160, 120, 1);
  ASSERT_FALSE(clip.empty());
  player.SetPath(clip);
  player.Play();
  ASSERT_TRUE(WaitForEvent("end"));
  events.clear();
  player.Play();
  ASSERT_TRUE(WaitForEvent("playing"));
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_LT(player.Time(), 900);
  ASSERT_TRUE(WaitForEvent("end"));
}

TEST_F(VlcPlayerFixture, UnplayableFilesReportAnErrorAndTheNextPathStillPlays) {
  std::string clip = Clip(160, 120, 2);
  ASSERT_FALSE(clip.empty());
  fs::path junk = fs::temp_directory_path() / fmt::format("rhymebox-junk-{}.mp4", getpid());
  {
    std::ofstream out(junk, std::ios::binary);
    for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) % 251));
  }
  for (const std::string& bad : {std::string("/nonexistent/rhyme.mp4"), junk.string()}) {
    SCOPED_TRACE(bad);
    events.clear();
    player.SetPath(bad);
    player.Play();
    ASSERT_TRUE(DrainUntil([&] { return !events.empty(); }));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("error cannot open video " + bad, 0), 0u) << events[0];
    EXPECT_FALSE(player.HasMedia());
    EXPECT_EQ(player.Time(), -1);
  }
  fs::remove(junk);

  events.clear();
  player.SetPath(clip);
  player.Play();
  ASSERT_TRUE(WaitForEvent("playing"));
  EXPECT_EQ(events.front(), "prepared " + clip);
}

TEST_F(VlcPlayerFixture, ANewPathReplacesThePlayingMedia) {
  std::string first = Clip(160, 120, 2);
  std::string second = Clip(128, 72, 2);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  player.SetPath(first);
  player.Play();
  VideoFrame frame;
  ASSERT_TRUE(WaitForFrame(frame));

  events.clear();
  player.SetPath(second);
  player.Play();
  ASSERT_TRUE(WaitForEvent("playing"));
  EXPECT_EQ(events, (std::vector<std::string>{"prepared " + second, "playing"}));
  // The first picture taken after the switch is the new clip's, never one left from the old.
  ASSERT_TRUE(WaitForFrame(frame));
  EXPECT_EQ(frame.width, 128);
  EXPECT_EQ(frame.height, 72);
  EXPECT_TRUE(HasColour(frame));
  player.SetPosition(0.9f);
  ASSERT_TRUE(WaitForEvent("end", 1500ms));
  EXPECT_EQ(player.Path(), second);
}

TEST_F(VlcPlayerFixture, PicturesComeScaledDownToTheShownBoxAndNeverEnlarged) {
  std::string clip = Clip(160, 120, 2);
  ASSERT_FALSE(clip.empty());
  struct Case {
    int boxWidth, boxHeight, width, height;
  };
  // Letterboxed into a wide box, pillarboxed into a tall one; a box larger than the clip (or
  // none) leaves its own size, to be stretched on the way to the screen.
  for (Case c : {Case{100, 40, 53, 40}, Case{60, 200, 60, 45}, Case{640, 360, 160, 120},
                 Case{0, 0, 160, 120}}) {
    SCOPED_TRACE(testing::Message() << c.boxWidth << "x" << c.boxHeight);
    player.SetShownSize(c.boxWidth, c.boxHeight);
    player.Stop(false);
    player.SetPath(clip);
    player.Play();
    VideoFrame frame;
    ASSERT_TRUE(WaitForFrame(frame));
    EXPECT_EQ(frame.width, c.width);
    EXPECT_EQ(frame.height, c.height);
    EXPECT_EQ(frame.pitch, c.width * 4);
    EXPECT_EQ(frame.pixels.size(), static_cast<size_t>(c.width) * 4 * c.height);
    EXPECT_TRUE(HasColour(frame));
  }
}

TEST(VlcPictureSize, FitsTheTracksShapeInsideTheBoxAndItsOwnSize) {
  struct Case {
    unsigned width, height, sarNum, sarDen, boxWidth, boxHeight, maxSide;
    VlcVideoPlayer::Size expected;
  };
  const Case cases[] = {
      {1920, 1080, 1, 1, 1280, 720, 8192, {1280, 720}},   // the same shape: the box
      {1920, 1080, 0, 0, 1280, 1024, 8192, {1280, 720}},  // bars above and below
      {1440, 1080, 1, 1, 1280, 720, 8192, {960, 720}},    // bars beside
      {640, 360, 1, 1, 1280, 720, 8192, {640, 360}},      // smaller than shown: its own size
      {640, 360, 1, 1, 0, 0, 8192, {640, 360}},           // no box
      {720, 576, 16, 11, 1280, 720, 8192, {720, 396}},    // wide pixels, made square
      {720, 576, 64, 45, 640, 360, 8192, {640, 360}},     // wide pixels, 16:9 shown
      {1000, 10, 1, 1, 100, 100, 8192, {100, 1}},         // never a picture without a row
      {9000, 4500, 1, 1, 0, 0, 4096, {4096, 2048}},       // no box, past the limit
      {0, 0, 1, 1, 1280, 720, 8192, {0, 0}},              // nothing to fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " sar " << c.sarNum << ":"
                                    << c.sarDen << " in " << c.boxWidth << "x" << c.boxHeight);
    VlcVideoPlayer::Size size = VlcVideoPlayer::PictureSize(c.width, c.height, c.sarNum, c.sarDen,
                                                            c.boxWidth, c.boxHeight, c.maxSide);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
  }
}

TEST_F(VlcPlayerFixture, EventsQueuedForADestroyedPlayerAreDropped) {
  std::string clip = Clip(160, 120, 2);
  ASSERT_FALSE(clip.empty());
  int calls = 0;
  {
    VlcVideoPlayer other;
    other.onPathPrepared = [&calls](const std::string&) { ++calls; };
    other.onPlaying = [&calls] { ++calls; };
    other.SetPath(clip);
    other.Play();
    std::this_thread::sleep_for(200ms);  // its records pile up undrained
  }
  MainThread::Drain();
  EXPECT_EQ(calls, 0);
}

TEST(VlcPlayerWithoutLibVlc, ReportsAnErrorInsteadOfPlaying) {
  MainThread::Clear();
  VlcVideoPlayer player({.sound = false, .extraArguments = {"--no-such-option-at-all"}});
  EXPECT_FALSE(player.IsAvailable());
  std::string error;
  player.onError = [&error](const std::string& message) { error = message; };
  player.SetPath("/tmp/any.mp4");
  player.Play();
  MainThread::Drain();
  EXPECT_EQ(error, "video player unavailable: libVLC failed to start");
  EXPECT_FALSE(player.HasMedia());
  EXPECT_EQ(player.Length(), -1);
  VideoFrame frame;
  EXPECT_FALSE(player.TakeFrame(frame));
}

TEST(VlcPlayerStartingLate, APlayAskedBeforeLibVlcHasStartedWaitsForItAndPlays) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  std::string clip = Clip(160, 120, 2);
  ASSERT_FALSE(clip.empty());
  MainThread::Clear();
  VlcVideoPlayer::Options options;
  options.decideSound = [] {  // a sound device slow to open
    std::this_thread::sleep_for(300ms);
    return false;
  };
  VlcVideoPlayer player(std::move(options));
  bool playing = false;
  player.onPlaying = [&playing] { playing = true; };
  player.SetPath(clip);
  player.Play();
  EXPECT_TRUE(player.HasMedia());
  auto end = std::chrono::steady_clock::now() + 20s;
  VideoFrame frame;
  while (!(playing && player.TakeFrame(frame)) && std::chrono::steady_clock::now() < end) {
    MainThread::Drain();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(playing);
  EXPECT_EQ(frame.width, 160);
  player.Stop(true);
  MainThread::Clear();
}

TEST(VlcPluginPreloadTest, FindsThePluginFolderAndSkipsWhatIsNotThere) {
  std::string folder = VlcPluginPreload::PluginFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(fs::path(folder) / "codec" / "libavcodec_plugin.so")) << folder;
  std::atomic<bool> stop{false};
  EXPECT_EQ(VlcPluginPreload::Load(folder,
                                   {"codec/libavcodec_plugin.so", "codec/libno_such_plugin.so",
                                    "demux/libmp4_plugin.so"},
                                   stop),
            2);
  stop = true;
  EXPECT_EQ(VlcPluginPreload::Load(folder, {"demux/libmp4_plugin.so"}, stop), 0);

  // VLC_PLUGIN_PATH wins when it names a folder that exists.
  fs::path other = fs::temp_directory_path() / fmt::format("rhymebox-plugins-{}", getpid());
  fs::create_directories(other);
  setenv("VLC_PLUGIN_PATH", ("/no/such/folder:" + other.string()).c_str(), 1);
  EXPECT_EQ(VlcPluginPreload::PluginFolder(), other.string());
  setenv("VLC_PLUGIN_PATH", "/no/such/folder", 1);
  EXPECT_EQ(VlcPluginPreload::PluginFolder(), folder);
  unsetenv("VLC_PLUGIN_PATH");
  fs::remove_all(other);
}

}  // namespace
