// Bedtime: spans of the local day (across midnight too) on the injected clock, what the player
// does when bedtime comes, a grant through the gate, and the faster clock for tests.

#include "foundation/bedtime.h"
#include "menus/button_animator_handler.h"
#include "platform/settings.h"
#include "tests/player/local_zone.h"
#include "tests/player/player_world.h"
#include "ui/dialog_box.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// India's time, UTC+5:30: local 20:00 is 14:30 UTC. The world's clock starts at 14:30 local.
constexpr const char* LOCAL_ZONE = "IST-5:30";

int Minute(int hour, int minute) {
  return hour * 60 + minute;
}

TEST(BedtimeSpanTest, ASpanHoldsFromItsStartUpToItsEndAndMayRunAcrossMidnight) {
  struct Case {
    int minute, from, to;
    bool inside;
  } cases[] = {
      // 20:00 to 07:00, across midnight.
      {Minute(19, 59), Minute(20, 0), Minute(7, 0), false},
      {Minute(20, 0), Minute(20, 0), Minute(7, 0), true},
      {Minute(23, 59), Minute(20, 0), Minute(7, 0), true},
      {Minute(0, 0), Minute(20, 0), Minute(7, 0), true},
      {Minute(6, 59), Minute(20, 0), Minute(7, 0), true},
      {Minute(7, 0), Minute(20, 0), Minute(7, 0), false},
      {Minute(12, 0), Minute(20, 0), Minute(7, 0), false},
      // 13:00 to 15:00, inside one day.
      {Minute(12, 59), Minute(13, 0), Minute(15, 0), false},
      {Minute(13, 0), Minute(13, 0), Minute(15, 0), true},
      {Minute(15, 0), Minute(13, 0), Minute(15, 0), false},
      {Minute(23, 0), Minute(13, 0), Minute(15, 0), false},
      // From midnight, and an empty span.
      {Minute(0, 0), Minute(0, 0), Minute(6, 0), true},
      {Minute(23, 59), Minute(0, 0), Minute(6, 0), false},
      {Minute(21, 0), Minute(21, 0), Minute(21, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bedtime::InSpan(c.minute, c.from, c.to), c.inside)
        << Bedtime::ClockText(c.minute) << " in " << Bedtime::SpanText(c.from, c.to);
  }
  EXPECT_EQ(Bedtime::ClockText(Minute(7, 5)), "07:05");
  EXPECT_EQ(Bedtime::ClockText(-15), "23:45");
  EXPECT_EQ(Bedtime::SpanText(Minute(20, 0), Minute(7, 0)), "No videos from 20:00 to 07:00");
}

class BedtimeTest : public PlayerWorld {
 protected:
  Bedtime& Sleep() { return *Bedtime::Instance; }
  // Jumps the wall clock to hh:mm:ss local time (UTC+5:30) on `day` December 2026.
  void SetLocalTime(int day, int hour, int minute, int second = 0) {
    int64_t local = TestWorld::Utc(2026, 12, day, hour, minute, second);
    world.JumpWallClock(local - 5 * 3600 - 30 * 60 - world.WallClock());
  }
  DialogBox* Dialog() {
    GameObject* box = world.Find("DialogBox");
    return box ? box->GetComponent<DialogBox>() : nullptr;
  }
  std::vector<std::string> Prompts() const { return Names("voice_prompt", "prompt"); }

  LocalZone zone{LOCAL_ZONE};
};

TEST_F(BedtimeTest, OffByDefaultThenTheLocalEveningAndNightUpToTheMorning) {
  LaunchWith(1);
  EXPECT_FALSE(Sleep().IsOn());
  SetLocalTime(23, 22, 0);
  EXPECT_FALSE(Sleep().IsBedtime());
  Sleep().SetOn(true);
  EXPECT_EQ(world.Events("bedtime_set").back()["from"], "20:00");
  EXPECT_EQ(world.Events("bedtime_set").back()["to"], "07:00");

  struct Moment {
    int day, hour, minute, second;
    bool bedtime;
  } night[] = {
      {23, 19, 59, 59, false}, {23, 20, 0, 0, true}, {23, 23, 59, 59, true}, {24, 0, 0, 0, true},
      {24, 6, 59, 59, true},   {24, 7, 0, 0, false}, {24, 13, 0, 0, false},
  };
  for (const Moment& m : night) {
    SetLocalTime(m.day, m.hour, m.minute, m.second);
    EXPECT_EQ(Sleep().IsBedtime(), m.bedtime) << m.day << " " << m.hour << ":" << m.minute;
  }

  Sleep().SetSpan(Minute(13, 0) - Bedtime::STEP_MINUTES, Minute(13, 0) + 24 * 60);
  EXPECT_EQ(Sleep().FromMinute(), Minute(12, 45));
  EXPECT_EQ(Sleep().ToMinute(), Minute(13, 0));
  EXPECT_FALSE(Sleep().IsBedtime());  // 13:00 is the span's end
  SetLocalTime(24, 12, 50);
  EXPECT_TRUE(Sleep().IsBedtime());
  Relaunch();
  EXPECT_TRUE(Sleep().IsOn());
  EXPECT_EQ(Sleep().FromMinute(), Minute(12, 45));
}

TEST_F(BedtimeTest, AtBedtimeThePlayingVideoEndsThenThePlayerClosesWithTheSleepMessage) {
  LaunchWith(2, 20000);
  Sleep().SetOn(true);
  SetLocalTime(23, 19, 59, 50);
  Tap(VIDEOS[0]);
  world.Step(12.0);  // bedtime comes while it plays
  ASSERT_TRUE(Sleep().IsBedtime());
  EXPECT_EQ(PlayingName(), VIDEOS[0]);
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
  world.Step(10.0);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0]));  // no autoplay into the next
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  auto reached = world.Events("bedtime_reached");
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0]["at"], "end");
  EXPECT_EQ(reached[0]["time"], "20:00");
  EXPECT_EQ(Prompts().back(), "onBedtime");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(world.Events("dialog_shown").back()["text"], "It's bedtime. Good night!");

  Dialog()->Button1->Press();  // "OK"
  world.Step(0.5);
  Tap(VIDEOS[1]);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0]));
  EXPECT_EQ(world.Events("bedtime_reached").back()["at"], "play");
  EXPECT_FALSE(world.Saw("watch_limit_reached"));
}

TEST_F(BedtimeTest, AGrantThroughTheGateGivesFifteenMinutesAndAClockMovedBackDoesNotStretchIt) {
  LaunchWith(2, 20000);
  Sleep().SetOn(true);
  SetLocalTime(23, 21, 0);
  Tap(VIDEOS[0]);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->Button2->Press();  // "+15 minutes"
  world.Step(0.6);
  ASSERT_TRUE(ButtonAnimatorHandler::Instance->IsOpen());
  EXPECT_FALSE(Sleep().IsGranted());
  world.Find("HoldButton")->GetComponent<ButtonAnimator>()->OnPointerDown({});
  world.Step(2.2);
  ASSERT_TRUE(world.Saw("bedtime_granted"));
  EXPECT_EQ(world.Events("bedtime_granted")[0]["until"], "21:15");
  EXPECT_FALSE(Sleep().IsBedtime());
  Tap(VIDEOS[1]);
  EXPECT_EQ(PlayingName(), VIDEOS[1]);

  SetLocalTime(23, 21, 14);
  EXPECT_FALSE(Sleep().IsBedtime());
  SetLocalTime(23, 21, 15, 30);  // the grant came a few seconds after 21:00
  EXPECT_TRUE(Sleep().IsBedtime());
  Sleep().Grant();
  SetLocalTime(23, 20, 30);  // the clock put back by an hour: no hour and a quarter of videos
  EXPECT_TRUE(Sleep().IsBedtime());
}

TEST_F(BedtimeTest, AShortenedMinuteRunsBedtimesClockFasterAndShortensTheGrant) {
  // One minute of bedtime's clock lasts 0.1 s: ten minutes a second, from the start.
  Settings::Get().Set(Bedtime::MINUTE_SECONDS_SETTING, 0.1);
  LaunchWith(1);
  int32_t start = Sleep().LocalMinute();
  Sleep().SetSpan(start + 10, start + 10 + 10 * 60);  // ten hours, from ten minutes on
  Sleep().SetOn(true);
  EXPECT_FALSE(Sleep().IsBedtime());
  world.Step(1.2);
  EXPECT_TRUE(Sleep().IsBedtime());
  Sleep().Grant();  // fifteen minutes: 1.5 s
  world.Step(1.4);
  EXPECT_FALSE(Sleep().IsBedtime());
  world.Step(0.2);
  EXPECT_TRUE(Sleep().IsBedtime());
  world.Step(55.0);  // about nine and a half hours on
  EXPECT_TRUE(Sleep().IsBedtime());
  world.Step(5.0);
  EXPECT_FALSE(Sleep().IsBedtime());
}

}  // namespace
