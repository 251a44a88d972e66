/*
 * Pins down how the fake video player behaves, with no real media and no real time. Tests set a
 * path, call Play() and move the clock by hand with Advance(), which takes effect at once. Events
 * take another way: the player queues them on the main-thread queue, and they reach the fixture's
 * callbacks when that queue is drained. State such as Time() can therefore be checked straight
 * away, while events need a Drain() first. Stopping, replacing or destroying a player discards
 * what it still had queued.
 */
#include "platform/fake/fake_video_player.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/main_thread.h"

namespace {

// Records every event of a fake player as one word each.
struct FakePlayerFixture : ::testing::Test {
  FakeVideoPlayer player;
  std::vector<std::string> events;

  void SetUp() override {
    // The queue is shared by the whole process, so whatever an earlier test left in it would
    // otherwise show up here.
    MainThread::Clear();
    player.onPathPrepared = [this](const std::string& path) {
      events.push_back("prepared " + path);
    };
    player.onPlaying = [this] { events.push_back("playing"); };
    player.onEndReached = [this] { events.push_back("end"); };
    player.onError = [this](const std::string& message) { events.push_back("error " + message); };
  }
  void TearDown() override { MainThread::Clear(); }

  // Hands over the collected events and leaves the list empty, so each call reports just what came
  // since the previous one.
  std::vector<std::string> Drain() {
    MainThread::Drain();
    return std::exchange(events, {});
  }
};

using Events = std::vector<std::string>;

TEST_F(FakePlayerFixture, ReportsNothingWithoutMedia) {
  EXPECT_FALSE(player.HasMedia());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Time(), -1);
  EXPECT_EQ(player.Length(), -1);
  player.Play();  // no path
  VideoFrame frame;
  EXPECT_FALSE(player.TakeFrame(frame));
  EXPECT_EQ(Drain(), Events{});
}

TEST_F(FakePlayerFixture, EventsArriveOnlyWhenTheQueueIsDrained) {
  player.SetPath("a.mp4");
  player.Play();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Drain(), (Events{"prepared a.mp4", "playing"}));
}

TEST_F(FakePlayerFixture, PlaysToTheLengthThenStops) {
  player.SetMediaLength("a.mp4", 3000);
  player.SetPath("a.mp4");
  player.Play();
  Drain();
  EXPECT_EQ(player.Length(), 3000);
  player.Advance(1000);
  EXPECT_EQ(player.Time(), 1000);
  EXPECT_TRUE(player.IsPlaying());
  // 1000 + 5000 would pass the end, so the clock stops at the length of 3000. The end is reported
  // once; advancing again adds nothing.
  player.Advance(5000);
  EXPECT_EQ(player.Time(), 3000);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(Drain(), Events{"end"});
  player.Advance(1000);
  EXPECT_EQ(Drain(), Events{});
  // Play after the end starts over without a new prepared event.
  player.Play();
  EXPECT_EQ(player.Time(), 0);
  EXPECT_EQ(Drain(), Events{"playing"});
}

TEST_F(FakePlayerFixture, DefaultLengthIsTwentySeconds) {
  player.SetPath("b.mp4");
  player.Play();
  EXPECT_EQ(player.Length(), FakeVideoPlayer::DEFAULT_LENGTH_MS);
  EXPECT_EQ(FakeVideoPlayer::DEFAULT_LENGTH_MS, 20000);
}

// Of three steps of 500 ms the middle one falls in the pause, so the clock ends at 1000. Resuming
// reports "playing" without a second "prepared", because the media stayed open.
TEST_F(FakePlayerFixture, PauseHoldsTheClockAndPlayResumes) {
  player.SetPath("a.mp4");
  player.Play();
  player.Advance(500);
  player.Pause();
  player.Advance(500);
  EXPECT_EQ(player.Time(), 500);
  EXPECT_FALSE(player.IsPlaying());
  Drain();
  player.Play();
  EXPECT_EQ(Drain(), Events{"playing"});
  player.Advance(500);
  EXPECT_EQ(player.Time(), 1000);
}

TEST_F(FakePlayerFixture, MissingPathReportsAnErrorAndOpensNothing) {
  player.SetMissing("gone.mp4");
  player.SetPath("gone.mp4");
  player.Play();
  // The failure is visible at once in the state, while its message still waits in the queue.
  EXPECT_FALSE(player.HasMedia());
  EXPECT_EQ(Drain(), Events{"error cannot open gone.mp4"});
}

// Nothing is drained between the two Play() calls, so the events of a.mp4 are still queued when
// b.mp4 takes over.
TEST_F(FakePlayerFixture, NewPathReplacesTheMediaAndDropsItsPendingEvents) {
  player.SetMediaLength("b.mp4", 7000);
  player.SetPath("a.mp4");
  player.Play();
  player.SetPath("b.mp4");
  player.Play();
  EXPECT_EQ(Drain(), (Events{"prepared b.mp4", "playing"}));
  EXPECT_EQ(player.Length(), 7000);
  EXPECT_EQ(player.Path(), "b.mp4");
}

TEST_F(FakePlayerFixture, StopClosesTheMediaAndClearGivesABlackFrame) {
  player.SetPath("a.mp4");
  player.Play();
  player.Advance(100);
  VideoFrame frame;
  // A picture is handed out once: the second call returns false until the player has a new one,
  // here the black frame from Stop(true).
  ASSERT_TRUE(player.TakeFrame(frame));
  EXPECT_NE(frame.pixels[0], 0);
  EXPECT_FALSE(player.TakeFrame(frame));  // unchanged since
  player.Stop(true);
  EXPECT_FALSE(player.HasMedia());
  EXPECT_EQ(player.Time(), -1);
  ASSERT_TRUE(player.TakeFrame(frame));
  for (uint8_t byte : frame.pixels) ASSERT_EQ(byte, 0);
  EXPECT_EQ(Drain(), Events{});  // the stopped media's prepared/playing are dropped
  // The same path plays again from the start.
  player.Play();
  EXPECT_EQ(player.Time(), 0);
  EXPECT_EQ(Drain(), (Events{"prepared a.mp4", "playing"}));
}

TEST_F(FakePlayerFixture, SetPositionIsAFractionOfTheLength) {
  struct Case {
    float fraction;
    int64_t time;
  };
  player.SetMediaLength("a.mp4", 4000);
  player.SetPath("a.mp4");
  player.Play();
  // Fractions outside 0 to 1 are clamped: with a length of 4000, 0.5 gives 2000, -1 gives 0 and 2
  // gives 4000.
  for (Case c :
       {Case{0.5f, 2000}, Case{0.0f, 0}, Case{1.0f, 4000}, Case{-1.0f, 0}, Case{2.0f, 4000}}) {
    player.SetPosition(c.fraction);
    EXPECT_EQ(player.Time(), c.time) << c.fraction;
  }
}

TEST_F(FakePlayerFixture, EventsOfADestroyedPlayerAreDropped) {
  // Declared outside the block so that it outlives the player: a late callback would set it and be
  // noticed.
  bool called = false;
  {
    FakeVideoPlayer other;
    other.onPlaying = [&called] { called = true; };
    other.SetPath("a.mp4");
    other.Play();
  }
  MainThread::Drain();
  EXPECT_FALSE(called);
}

}  // namespace
