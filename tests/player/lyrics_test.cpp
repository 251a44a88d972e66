// The sing-along words on the player screen: a line shows in the frame its cue starts, also
// after a pause, on next and previous, with autoplay and with a player that reports its time
// only four times a second; the parents' switch and a lyrics file that cannot be used.

#include "engine/ui/text.h"
#include "foundation/user_settings.h"
#include "playback/lyrics_line.h"
#include "tests/player/player_world.h"

#include <gmock/gmock.h>

namespace {

// Three lines a video, each at its own offset in the video, so that every cue starts part
// way into a frame.
const char* const LYRICS =
    "WEBVTT\n\n"
    "00:01.005 --> 00:03.000\nमछली जल की रानी है\nMachhli jal ki rani hai\n\n"
    "00:03.000 --> 00:05.503\nजीवन उसका पानी है\n\n"
    "00:06.251 --> 00:09.000\nहाथ लगाओ डर जाएगी\nHaath lagao dar jaayegi\n";
constexpr double FRAME_MS = 1000.0 / 60.0;

class LyricsWorld : public PlayerWorld {
 protected:
  std::string LyricsOf(const std::string& name) const {
    return (data.path / "PlayLocalFolder" / name / (name + ".vtt")).string();
  }
  void LaunchWithLyrics(size_t count, const std::string& text = LYRICS) {
    for (size_t i = 0; i < count; ++i) {
      PlaceFile(VIDEOS[i]);
      WriteText(LyricsOf(VIDEOS[i]), text);
    }
    LaunchWith(count);
  }
  LyricsLine* Line() const { return Screen()->lyricsLine; }
  // Every line change since the last call: each must come within a frame of its cue.
  void ExpectLinesOnTime(const std::vector<int>& cues) {
    std::vector<int> seen;
    for (const auto& e : world.Events("lyrics_line")) {
      int cue = e.value("cue", -2);
      if (cue < 0) continue;
      seen.push_back(cue);
      int64_t late = e.value("at_ms", int64_t{0}) - e.value("start_ms", int64_t{0});
      EXPECT_GE(late, 0) << e.dump();
      EXPECT_LT(static_cast<double>(late), FRAME_MS) << e.dump();
    }
    EXPECT_EQ(seen, cues);
    world.ClearEvents();
  }
};

TEST_F(LyricsWorld, EachLineShowsInTheFrameItsCueStartsAndTheBandHidesBetweenCues) {
  LaunchWithLyrics(2);
  Tap(VIDEOS[0]);
  ASSERT_TRUE(Line()->HasLyrics());
  world.Step(2.0);
  EXPECT_TRUE(Line()->band->ActiveSelf());
  EXPECT_EQ(Line()->line->text, "मछली जल की रानी है");
  EXPECT_EQ(Line()->latin->text, "Machhli jal ki rani hai");
  world.Step(2.0);
  EXPECT_EQ(Line()->latin->text, "") << "the second cue has no Latin line";
  world.Step(1.8);  // 6.0 s: between the second and the third cue
  EXPECT_EQ(Line()->CurrentCue(), -1);
  EXPECT_FALSE(Line()->band->ActiveSelf());
  world.Step(1.0);
  ExpectLinesOnTime({0, 1, 2});
}

TEST_F(LyricsWorld, LinesStayOnTimeAfterAPauseAndWithACoarseTimeReport) {
  world.fakes.videoPlayer.SetTimeReportStep(250);
  LaunchWithLyrics(1);
  Tap(VIDEOS[0]);
  world.Step(2.0);
  Screen()->PausePlayer();
  world.Step(3.0);
  EXPECT_EQ(Line()->CurrentCue(), 0) << "the line stands still while paused";
  Screen()->PlayPlayer();
  world.Step(5.0);
  ExpectLinesOnTime({0, 1, 2});
}

TEST_F(LyricsWorld, NextPreviousAndAutoplayStartEachVideoFromItsOwnFirstLine) {
  SetAutoPlay(true);
  LaunchWithLyrics(2);
  Tap(VIDEOS[0]);
  world.Step(4.0);
  Screen()->PlayNextVideo();
  world.Step(1.0);
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
  EXPECT_EQ(Line()->CurrentCue(), -1) << "the new video's first cue starts at 1 s";
  world.Step(1.5);
  Screen()->PlayPreviousVideo();
  world.Step(2.0);
  EXPECT_EQ(PlayingName(), VIDEOS[0]);
  // Autoplay: from the end of the first video (20 s) on into the second.
  world.Step(20.0);
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
  ExpectLinesOnTime({0, 1, 0, 0, 1, 2, 0});
  Screen()->Home();
  EXPECT_FALSE(Line()->HasLyrics());
  EXPECT_FALSE(Line()->band->ActiveSelf());
}

TEST_F(LyricsWorld, TheParentsSwitchOffShowsNoWordsAndAFreshStoreHasItOn) {
  LaunchWithLyrics(1);
  ASSERT_NE(usersettings::UserSettings::Instance, nullptr);
  EXPECT_TRUE(usersettings::UserSettings::Instance->GetLyricsVal());
  usersettings::UserSettings::Instance->SetLyricsVal(false);
  Tap(VIDEOS[0]);
  world.Step(3.0);
  EXPECT_FALSE(Line()->HasLyrics());
  EXPECT_FALSE(world.Saw("lyrics_line"));
  EXPECT_EQ(world.fakes.prefs.GetInt("lyrics", -1), 0);
}

TEST_F(LyricsWorld, AFileThatCannotBeUsedIsReportedAndRemovedAndTheVideoPlaysOn) {
  LaunchWithLyrics(1, "not lyrics at all");
  Tap(VIDEOS[0]);
  world.Step(2.0);
  EXPECT_EQ(PlayingName(), VIDEOS[0]);
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
  auto unusable = world.Events("lyrics_unusable");
  ASSERT_EQ(unusable.size(), 1u);
  EXPECT_EQ(unusable[0].value("name", ""), VIDEOS[0]);
  EXPECT_THAT(unusable[0].value("reason", ""), ::testing::HasSubstr("not a WebVTT file"));
  EXPECT_FALSE(std::filesystem::exists(LyricsOf(VIDEOS[0])));
  EXPECT_FALSE(world.Saw("lyrics_line"));
}

}  // namespace
