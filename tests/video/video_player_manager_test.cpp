/*
 * Tests playback control and the time reports sent about once a second, using a fake player whose
 * media lengths are set by the test. Opening a path starts playback, and stepping the world
 * advances the media and the reporting together. Each report carries the current time, the
 * fraction played and the total as text, and shouldCalculate tells whether reporting is on. Most
 * of the cases guard the reporting across pause, resume, end of media and repeated subscription,
 * where a report could be lost or doubled.
 */
#include "playback/video_player_manager.h"

#include "engine/core/main_thread.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Report = std::tuple<std::string, float, std::string>;

class PlayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* object = world.engine().AddToActiveScene(GameObject::Create("Player"));
    manager = object->AddComponent<VideoPlayerManager>();
    manager->SetNormalizedTimeAction(
        [this](std::string current, float fraction, std::string total) {
          reports.emplace_back(current, fraction, total);
        });
    // One frame lets the new component start before a test uses it.
    world.Frame();
  }

  void Open(const std::string& path, int64_t lengthMs) {
    // The length is registered before the path is opened, so the media has its length from the
    // first moment.
    player().SetMediaLength(path, lengthMs);
    manager->SetVideoPath(path);
  }
  FakeVideoPlayer& player() { return world.fakes.videoPlayer; }

  TestWorld world;
  // Belongs to its game object in the world, so the fixture does not delete it.
  VideoPlayerManager* manager = nullptr;
  std::vector<Report> reports;
};

TEST(TimeText, MinutesAndSecondsOfASpanWithHoursDropped) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Hours are dropped, not carried into the minutes: 3725 s is 1 h 2 min 5 s and gives "02:05",
  // and exactly one hour gives "00:00".
  for (Case c : {Case{0, "00:00"}, Case{9, "00:09"}, Case{75, "01:15"}, Case{3599, "59:59"},
                 Case{3600, "00:00"}, Case{3725, "02:05"}}) {
    EXPECT_EQ(VideoPlayerManager::GetTimeFromSeconds(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(PlayerManagerTest, HalfWayThroughAFourMinuteVideoReportsTwoOfFourMinutes) {
  Open("a.mp4", 240000);
  world.Step(121.0);
  auto half = std::find_if(reports.begin(), reports.end(),
                           [](const Report& r) { return std::get<0>(r) == "02:00"; });
  ASSERT_NE(half, reports.end());
  // 120 s of 240 s is 0.5. The tolerance of 0.005 equals 1.2 s of this video, enough for a report
  // that comes a few frames late.
  EXPECT_NEAR(std::get<1>(*half), 0.5f, 0.005f);
  EXPECT_EQ(std::get<2>(*half), "04:00");
  // About once a second (a wait ends in the first frame after it), the first one second
  // after playback started.
  EXPECT_NEAR(static_cast<double>(reports.size()), 120.0, 3.0);
  EXPECT_EQ(std::get<0>(reports.front()), "00:01");
}

TEST_F(PlayerManagerTest, AnHourLongVideoShowsOnlyMinutesAndSeconds) {
  Open("long.mp4", (3600 + 2 * 60 + 5) * 1000);
  world.Step(1.2);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(std::get<2>(reports.back()), "02:05");
}

TEST_F(PlayerManagerTest, PauseStopsReportsAfterAtMostOneMoreAndAResumeStartsThemAgain) {
  Open("a.mp4", 60000);
  world.Step(3.5);
  size_t before = reports.size();
  manager->Pause();
  EXPECT_FALSE(manager->shouldCalculate);
  world.Step(5.0);
  // A wait already under way when Pause is called may still deliver its report.
  EXPECT_LE(reports.size(), before + 1);
  // Counted again after the pause, so that a late report is not mistaken for one of the resumed
  // ones.
  size_t paused = reports.size();

  manager->Play();
  // Three waits of one second, with 0.05 to spare for the frames in which they end.
  world.Step(3.05);
  EXPECT_TRUE(manager->shouldCalculate);
  EXPECT_EQ(reports.size(), paused + 3);
}

TEST_F(PlayerManagerTest, QuickPauseAndResumeKeepsOneReportPerSecond) {
  Open("a.mp4", 60000);
  world.Step(1.5);
  // Each resume starts reporting again. If the earlier loops kept running, four would be active
  // after this and the 10 s below would bring about 40 reports instead of 10.
  for (int i = 0; i < 3; ++i) {
    manager->Pause();
    world.Frame();
    manager->Play();
    world.Frame();
  }
  reports.clear();
  world.Step(10.0);
  EXPECT_NEAR(static_cast<double>(reports.size()), 10.0, 1.0);
}

TEST_F(PlayerManagerTest, EndOfMediaClearsTheFlagAndTellsItsSubscribers) {
  int ends = 0;
  manager->SetMediaEndReached([&ends] { ++ends; });
  Open("short.mp4", 2500);
  world.Step(4.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(manager->shouldCalculate);
  EXPECT_FALSE(manager->IsVideoPlaying());
  size_t count = reports.size();
  world.Step(3.0);
  EXPECT_EQ(reports.size(), count);
}

TEST_F(PlayerManagerTest, NewPathAndPreparedNoticesReachTheirSubscribers) {
  std::vector<std::string> notices;
  manager->SetPlayerStartedAction([&] { notices.push_back("started " + player().Path()); });
  manager->SetPrepared([&] { notices.push_back("prepared"); });
  Open("a.mp4", 10000);
  // The started notice comes from within SetVideoPath, with the new path already set on the
  // player; the prepared notice needs a frame more.
  EXPECT_EQ(notices, std::vector<std::string>{"started a.mp4"});
  world.Frame();
  EXPECT_EQ(notices, (std::vector<std::string>{"started a.mp4", "prepared"}));
  EXPECT_TRUE(manager->IsVideoPlaying());
}

TEST_F(PlayerManagerTest, WithoutMediaEveryReadIsNeutral) {
  EXPECT_FALSE(manager->IsVideoPlaying());
  EXPECT_EQ(manager->CurrentTime(), "00:00");
  EXPECT_EQ(manager->GetTotalSeconds(), "00:00");
  EXPECT_EQ(manager->GetCurrentSliderValue(), 0.0f);
  manager->Seek(0.5f);  // nothing to seek
  Open("a.mp4", 10000);
  // Stop drops the media, so the reads fall back to the same neutral values as before anything was
  // opened.
  manager->Stop();
  EXPECT_FALSE(player().HasMedia());
  EXPECT_EQ(manager->CurrentTime(), "00:00");
}

TEST_F(PlayerManagerTest, ZeroLengthGivesFractionZeroAndSeekMovesByFraction) {
  // With a length of 0 there is nothing to divide by, so the fraction has to be a plain 0.
  Open("empty.mp4", 0);
  EXPECT_EQ(manager->GetCurrentSliderValue(), 0.0f);
  Open("b.mp4", 200000);
  // A quarter of 200000 ms is 50000 ms. No frame runs before the checks, so the time has not moved
  // on.
  manager->Seek(0.25f);
  EXPECT_EQ(player().Time(), 50000);
  EXPECT_EQ(manager->CurrentTime(), "00:50");
  EXPECT_NEAR(manager->GetCurrentSliderValue(), 0.25f, 1e-6f);
}

// A screen that subscribes its handler each time it is enabled still gets one call per report.
struct Screen : Component {
  int calls = 0;
  void TimeChange(std::string, float, std::string) { ++calls; }
};

TEST_F(PlayerManagerTest, SubscribingTheSameHandlerTwiceDeliversEachReportOnce) {
  auto* screen =
      world.engine().AddToActiveScene(GameObject::Create("Screen"))->AddComponent<Screen>();
  using Handler = Event<std::string, float, std::string>::Handler;
  // Both binds name the same object and method, so the second is recognised as a duplicate: three
  // seconds give 3 calls, not 6.
  manager->SetNormalizedTimeAction(Handler::Bind(screen, &Screen::TimeChange));
  manager->SetNormalizedTimeAction(Handler::Bind(screen, &Screen::TimeChange));
  Open("a.mp4", 60000);
  world.Step(3.05);
  EXPECT_EQ(screen->calls, 3);
}

}  // namespace
