// The daily watch-time limit: what counts, the end of the day, grants, a clock moved back,
// and how the player stops for the day (at a video's end, with autoplay, with an
// interstitial due).

#include "foundation/watch_limit.h"
#include "menus/button_animator_handler.h"
#include "monetisation/networks/internal_ad.h"
#include "platform/settings.h"
#include "tests/player/local_zone.h"
#include "tests/player/player_world.h"
#include "ui/dialog_box.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// India's time, UTC+5:30, with no daylight saving: local midnight is 18:30 UTC. The test
// world's wall clock starts at 09:00 UTC (14:30 local).
constexpr const char* LOCAL_ZONE = "IST-5:30";

class WatchLimitTest : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    ShortMinutes();
  }
  // One minute of the limit lasts one second here: a 15-minute limit is 15 s of play. (A
  // restart puts the settings back.)
  static void ShortMinutes() { Settings::Get().Set(WatchLimit::MINUTE_SECONDS_SETTING, 1.0); }
  void Relaunch() {
    PlayerWorld::Relaunch();
    ShortMinutes();
  }
  WatchLimit& Limit() { return *WatchLimit::Instance; }
  // Jumps the wall clock to hh:mm:ss UTC on 23 December 2026 (or the day after).
  void SetWallClock(int day, int hour, int minute, int second) {
    world.JumpWallClock(TestWorld::Utc(2026, 12, day, hour, minute, second) - world.WallClock());
  }
  DialogBox* Dialog() {
    GameObject* box = world.Find("DialogBox");
    return box ? box->GetComponent<DialogBox>() : nullptr;
  }
  std::vector<std::string> Prompts() const { return Names("voice_prompt", "prompt"); }

  LocalZone zone{LOCAL_ZONE};
};

TEST_F(WatchLimitTest, OffByDefaultAndOnlyTheOfferedChoicesAreStored) {
  LaunchWith(1);
  EXPECT_FALSE(Limit().IsOn());
  Limit().AddPlayedSeconds(3.0);
  EXPECT_FALSE(Limit().IsReached());
  Limit().SetLimitMinutes(20);
  EXPECT_EQ(Limit().LimitMinutes(), 0);
  Limit().SetLimitMinutes(45);
  EXPECT_EQ(world.fakes.prefs.GetInt(WatchLimit::LIMIT_KEY, -1), 45);
  world.fakes.prefs.SetInt(WatchLimit::LIMIT_KEY, 999);  // a hand-edited store
  EXPECT_FALSE(Limit().IsOn());
}

TEST_F(WatchLimitTest, CountsOnlyPlayingTimeAndStartsAgainAtLocalMidnight) {
  LaunchWith(1, 600000);
  Limit().SetLimitMinutes(15);
  Tap(VIDEOS[0]);
  world.Step(5.0);
  Screen()->PausePlayer();
  world.Step(30.0);  // paused: nothing counts
  EXPECT_NEAR(Limit().WatchedSeconds(), 5.0, 0.3);
  Screen()->PlayPlayer();
  world.Step(11.0);
  EXPECT_TRUE(Limit().IsReached());

  SetWallClock(23, 18, 29, 50);  // 23:59:50 local: still today
  EXPECT_TRUE(Limit().IsReached());
  SetWallClock(23, 18, 30, 5);  // 00:00:05 local on the 24th
  EXPECT_FALSE(Limit().IsReached());
  EXPECT_LT(Limit().WatchedSeconds(), 1.0);
}

TEST_F(WatchLimitTest, AClockMovedBackNeverGrantsMoreTimeAndTheCountSurvivesARestart) {
  LaunchWith(1);
  Limit().SetLimitMinutes(15);
  Limit().AddPlayedSeconds(4.0);
  Limit().AddPlayedSeconds(4.0);
  SetWallClock(22, 12, 0, 0);  // yesterday
  EXPECT_NEAR(Limit().WatchedSeconds(), 8.0, 1e-3);
  SetWallClock(23, 9, 30, 0);  // back to today
  EXPECT_NEAR(Limit().WatchedSeconds(), 8.0, 1e-3);
  Relaunch();
  EXPECT_NEAR(Limit().WatchedSeconds(), 8.0, 0.1);
  EXPECT_EQ(Limit().LimitMinutes(), 15);
}

TEST_F(WatchLimitTest, AGrantGivesFifteenMinutesFromNowForTodayOnly) {
  LaunchWith(1);
  Limit().SetLimitMinutes(15);
  for (int i = 0; i < 4; ++i) Limit().AddPlayedSeconds(4.5);  // 18 s: a video ran on past 15
  ASSERT_TRUE(Limit().IsReached());
  Limit().Grant();
  EXPECT_FALSE(Limit().IsReached());
  EXPECT_NEAR(Limit().RemainingSeconds(), 15.0, 1e-3);
  Limit().AddPlayedSeconds(5.0);
  Limit().Grant();  // a grant with time still left adds to it
  EXPECT_NEAR(Limit().RemainingSeconds(), 25.0, 1e-3);
  auto granted = world.Events("watch_time_granted");
  ASSERT_EQ(granted.size(), 2u);
  EXPECT_EQ(granted[0]["minutes"], 15);
  SetWallClock(24, 10, 0, 0);  // tomorrow: the plain limit again
  EXPECT_NEAR(Limit().RemainingSeconds(), 15.0, 1e-3);
}

TEST_F(WatchLimitTest, WithAutoplayThePlayingVideoEndsThenThePlayerClosesForTheDay) {
  LaunchWith(2, 20000);
  Limit().SetLimitMinutes(15);
  Tap(VIDEOS[0]);
  world.Step(16.0);
  EXPECT_TRUE(Limit().IsReached());
  EXPECT_EQ(PlayingName(), VIDEOS[0]);  // plays on to its end
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
  world.Step(6.0);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0]));
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  auto reached = world.Events("watch_limit_reached");
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0]["at"], "end");
  EXPECT_EQ(Prompts().back(), "onWatchLimitReached");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(world.Events("dialog_shown").back()["text"], "That's all for today!");

  // "OK", then the next tap on a video: refused, with the same explanation.
  Dialog()->Button1->Press();
  world.Step(0.5);
  Tap(VIDEOS[1]);
  world.Step(0.5);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0]));
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  EXPECT_EQ(world.Events("watch_limit_reached").back()["at"], "play");
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(WatchLimitTest, AParentGrantsMoreTimeThroughTheGateFromTheDialog) {
  LaunchWith(2, 20000);
  Limit().SetLimitMinutes(15);
  Tap(VIDEOS[0]);
  world.Step(23.0);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->Button2->Press();  // "+15 minutes"
  world.Step(0.6);
  ASSERT_TRUE(ButtonAnimatorHandler::Instance->IsOpen());
  EXPECT_FALSE(world.Saw("watch_time_granted"));
  world.Find("HoldButton")->GetComponent<ButtonAnimator>()->OnPointerDown({});
  world.Step(2.2);
  EXPECT_TRUE(world.Saw("watch_time_granted"));
  Tap(VIDEOS[1]);
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
}

TEST_F(WatchLimitTest, AfterMoreTimeIsGivenTheVideoTheChildTappedStarts) {
  LaunchWith(2, 20000);
  Limit().SetLimitMinutes(15);
  Tap(VIDEOS[0]);
  world.Step(23.0);  // used up at the end of the first video
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->Button1->Press();  // "OK"
  world.Step(0.6);
  Tap(VIDEOS[1]);  // no time left: the dialog again
  EXPECT_EQ(PlayingName(), "");
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->Button2->Press();  // "+15 minutes"
  world.Step(0.6);
  ASSERT_TRUE(world.PassGate());
  EXPECT_TRUE(world.Saw("watch_time_granted"));
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
}

TEST_F(WatchLimitTest, NoInterstitialIsShownForAVideoThatWillNotPlay) {
  LaunchWith(3, 20000);
  Relaunch();  // the second session: interstitials are due after two plays
  Limit().SetLimitMinutes(15);
  Tap(VIDEOS[0]);
  Tap(VIDEOS[1]);  // the count is now 2: its end would bring the ad
  world.Step(25.0);
  EXPECT_THAT(world.Events("interstitial_due"), IsEmpty());
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  EXPECT_EQ(world.Events("watch_limit_reached").size(), 1u);
  // A tap while the ad would be due again: refused before any ad.
  Dialog()->Button1->Press();
  world.Step(0.5);
  Tap(VIDEOS[2]);
  EXPECT_THAT(world.Events("interstitial_due"), IsEmpty());
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[1]));
}

TEST_F(WatchLimitTest, ALimitReachedWhileAnInterstitialShowsStopsThePlayAfterIt) {
  LaunchWith(3, 20000);
  Relaunch();
  Tap(VIDEOS[0]);
  Tap(VIDEOS[1]);
  world.Step(21.0);  // the end of the second video brings the ad
  ASSERT_NE(InternalAd::Instance, nullptr);
  // A limit that comes into force while the ad shows, below what was watched today.
  Limit().SetLimitMinutes(15);
  ASSERT_TRUE(Limit().IsReached());
  InternalAd::Instance->OnClose();
  world.Step(0.5);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[1]));
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  EXPECT_EQ(world.Events("watch_limit_reached").back()["at"], "play");
}

}  // namespace

namespace {

// The week at a glance counts on the same clock: seven days, today last.
TEST_F(WatchLimitTest, TheWeekKeepsSevenDaysTodayLastAndADayWithoutUseIsZero) {
  LaunchWith(1);
  Limit().AddPlayedSeconds(4.0);  // Wednesday the 23rd
  SetWallClock(24, 10, 0, 0);
  Limit().AddPlayedSeconds(2.0);
  SetWallClock(27, 10, 0, 0);  // Sunday, after two days without use
  Limit().AddPlayedSeconds(3.0);
  EXPECT_THAT(Limit().WeekSeconds(), ElementsAre(0.0, 0.0, 4.0, 2.0, 0.0, 0.0, 3.0));
  EXPECT_EQ(Limit().WeekLastDay(), 20261227);
  EXPECT_EQ(WatchLimit::WeekdayOf(Limit().WeekLastDay()), 0);
  EXPECT_EQ(WatchLimit::WeekdayOf(Limit().WeekLastDay(), -4), 3);

  Relaunch();
  EXPECT_THAT(Limit().WeekSeconds(), ElementsAre(0.0, 0.0, 4.0, 2.0, 0.0, 0.0, 3.0));
  SetWallClock(30, 10, 0, 0);  // three days on: the oldest days fall off
  EXPECT_THAT(Limit().WeekSeconds(), ElementsAre(2.0, 0.0, 0.0, 3.0, 0.0, 0.0, 0.0));
  // A week and more without use: the 6th of January.
  world.JumpWallClock(TestWorld::Utc(2027, 1, 6, 10) - world.WallClock());
  EXPECT_THAT(Limit().WeekSeconds(), ElementsAre(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0));
  EXPECT_EQ(Limit().WeekLastDay(), 20270106);
}

TEST_F(WatchLimitTest, AClockMovedBackKeepsTheWeeksCountsAndCountsOnTheLatestDay) {
  LaunchWith(1);
  Limit().AddPlayedSeconds(4.0);
  SetWallClock(24, 10, 0, 0);
  Limit().AddPlayedSeconds(2.0);
  SetWallClock(20, 10, 0, 0);  // four days back
  Limit().AddPlayedSeconds(1.0);
  EXPECT_THAT(Limit().WeekSeconds(), ElementsAre(0.0, 0.0, 0.0, 0.0, 0.0, 4.0, 3.0));
  EXPECT_EQ(Limit().WeekLastDay(), 20261224);
  SetWallClock(25, 10, 0, 0);  // the clock is right again: the next day starts as usual
  EXPECT_THAT(Limit().WeekSeconds(), ElementsAre(0.0, 0.0, 0.0, 0.0, 4.0, 3.0, 0.0));
}

}  // namespace
