// The player screen on the launched app: opening, the end of a video and autoplay, the
// interstitial pacing by session and count, closing, pause and the controls.

#include "engine/anim/animator.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "foundation/songs_constants.h"
#include "library/categories_panel.h"
#include "menus/main_button.h"
#include "monetisation/banner_service.h"
#include "monetisation/networks/internal_ad.h"
#include "tests/player/player_world.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST_F(PlayerWorld, TapOnADownloadedVideoOpensThePlayerAndPlaysItsFile) {
  LaunchWith(2);
  Tap(VIDEOS[0]);

  MediaPlayerUI* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isVideoPlayerOpened);
  EXPECT_EQ(PlayingName(), VIDEOS[0]);
  EXPECT_EQ(world.fakes.videoPlayer.Path(), FileOf(VIDEOS[0]));
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
  EXPECT_THAT(Analytics("video_start"), ElementsAre("Playing=" + VIDEOS[0]));
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0]));
  EXPECT_EQ(world.Events("player_opened").size(), 1u);
  // The picture, the controls and the control buttons are up; the home screen is hidden.
  ASSERT_NE(screen->projector, nullptr);
  EXPECT_TRUE(screen->projector->enabled());
  ASSERT_NE(screen->projector->texture, nullptr);
  EXPECT_TRUE(screen->projector->texture->HasPixels());
  EXPECT_TRUE(screen->buttons->ActiveSelf());
  EXPECT_TRUE(screen->ContolsShowing);
  EXPECT_FALSE(CategoriesPanel::Instance->isCategoryPanelShowing);
  EXPECT_FALSE(MainButton::Instance->exitButton->gameObject()->ActiveSelf());
  EXPECT_FALSE(world.Find("BackButton")->ActiveInHierarchy());
  // The pause control shows once the delayed play has run.
  EXPECT_TRUE(screen->pause->gameObject()->ActiveSelf());
  EXPECT_FALSE(screen->play->gameObject()->ActiveSelf());
  // The next video's picture comes 0.2 s after the start.
  EXPECT_TRUE(screen->NextvideoDisplayText->ActiveSelf());
}

TEST_F(PlayerWorld, ThePlayerIsToldTheWindowAreaThePictureIsShownInAndFollowsAResize) {
  // The picture fills the canvas, which covers the window (or the part of it of the canvas's
  // shape), so that the decoder can deliver pictures of the size shown.
  auto expectShownOver = [this](int width, int height) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    Rect canvas = Canvas::ScreenRect();
    EXPECT_GT(canvas.width, static_cast<float>(width) / 2);
    EXPECT_EQ(world.fakes.videoPlayer.shownWidth, static_cast<int>(std::lround(canvas.width)));
    EXPECT_EQ(world.fakes.videoPlayer.shownHeight, static_cast<int>(std::lround(canvas.height)));
  };
  Screen::SetSize(1280, 720);
  LaunchWith(1);
  EXPECT_EQ(world.fakes.videoPlayer.shownWidth, 0) << "nothing asked before a video opens";
  Tap(VIDEOS[0]);
  expectShownOver(1280, 720);
  Screen::SetSize(1920, 1080);  // full screen
  world.Step(0.1);
  expectShownOver(1920, 1080);
}

TEST_F(PlayerWorld, NoPlayerControlLiesInTheBottomBannerStrip) {
  LaunchWith(2);
  Tap(VIDEOS[0]);
  world.Step(0.5);
  // A bottom banner takes the full width and up to 130 of the canvas's 1080 units.
  constexpr float BANNER_TOP = 130.0f;
  std::vector<GameObject*> controls = {Screen()->NextvideoDisplay, Screen()->NextvideoDisplayText};
  for (const char* name : {"PlayerHome", "PlayerRandom", "PlayerPrevious", "PlayerNext",
                           "PlayerPlay", "PlayerPause"}) {
    controls.push_back(world.Find(name));
  }
  for (GameObject* control : controls) {
    ASSERT_NE(control, nullptr);
    EXPECT_GE(control->transform.GetWorldRect().y, BANNER_TOP) << control->name;
  }
}

TEST_F(PlayerWorld, ShortVideoEndRunsOnIntoTheNextOnceAndWrapsToTheFirst) {
  // 20 s videos: no once-a-second report sees 98.5 % before the media ends.
  LaunchWith(2, 20000);
  Tap(VIDEOS[0]);
  world.Step(21.0);
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
  world.Step(21.0);
  EXPECT_EQ(PlayingName(), VIDEOS[0]);

  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[1], VIDEOS[0]));
  EXPECT_THAT(Names("video_ended"), ElementsAre(VIDEOS[0], VIDEOS[1]));
  // "video_end" names the video that comes next.
  // Sent from worker threads, so in any order.
  EXPECT_THAT(Analytics("video_end"),
              UnorderedElementsAre("Video=" + VIDEOS[1], "Video=" + VIDEOS[0]));
}

TEST_F(PlayerWorld, LongVideoEndsAtTheReportThatSeesNinetyEightAndAHalfPercent) {
  // 200 s: a report from 197 s on sees 98.5 %, while the media would end only at 200 s.
  LaunchWith(2, 200000);
  Tap(VIDEOS[0]);
  world.Step(190.0);
  EXPECT_EQ(PlayingName(), VIDEOS[0]);
  world.Step(9.0);
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
  EXPECT_THAT(Names("video_ended"), ElementsAre(VIDEOS[0]));
}

TEST_F(PlayerWorld, WithAutoplayOffTheScreenClosesWhenAVideoEnds) {
  LaunchWith(2);
  SetAutoPlay(false);
  Tap(VIDEOS[0]);
  world.Step(21.0);
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0]));
  EXPECT_EQ(world.Events("player_closed").size(), 1u);
  EXPECT_TRUE(CategoriesPanel::Instance->isCategoryPanelShowing);
}

TEST_F(PlayerWorld, FirstSessionNeverShowsAnInterstitial) {
  LaunchWith(3);
  for (int i = 0; i < 3; ++i) Tap(VIDEOS[i]);
  world.Step(3 * 21.0);  // three more starts by autoplay
  EXPECT_EQ(Names("video_started").size(), 6u);
  EXPECT_THAT(world.Events("interstitial_due"), IsEmpty());
  EXPECT_EQ(Screen()->currentIterationCount, 6.0f);
}

TEST_F(PlayerWorld, SecondSessionThirdPlayShowsTheInterstitialFirstThenPlaysTheRequest) {
  LaunchWith(3);
  Relaunch();
  ASSERT_EQ(Screen()->showAfterEveryIteration, 2.0f);
  Tap(VIDEOS[0]);
  Tap(VIDEOS[1]);
  EXPECT_THAT(world.Events("interstitial_due"), IsEmpty());
  Tap(VIDEOS[2]);

  auto due = world.Events("interstitial_due");
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].value("at", ""), "play");
  ASSERT_NE(InternalAd::Instance, nullptr);  // the in-house ad is up
  EXPECT_FALSE(world.fakes.videoPlayer.IsPlaying());
  EXPECT_FALSE(Screen()->isVideoDonePlaying);
  // A request while the ad is up is ignored, not queued.
  Tap(VIDEOS[0]);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[1]));

  InternalAd::Instance->OnClose();
  world.Step(0.5);
  EXPECT_EQ(PlayingName(), VIDEOS[2]);
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[1], VIDEOS[2]));
  EXPECT_EQ(Screen()->currentIterationCount, 1.0f);
  EXPECT_TRUE(tsr::ads::BannerService::IsBannerAdEnabled());
}

TEST_F(PlayerWorld, NoInterstitialReadyWhenOneIsDueLetsTheRequestPlayAtOnce) {
  // Only a network whose ads never load.
  world.fakes.remoteConfig.Set("INTERESTIAL_NETWORKS_KEY", "superawesome");
  LaunchWith(3);
  Relaunch();
  Tap(VIDEOS[0]);
  Tap(VIDEOS[1]);
  Tap(VIDEOS[2]);
  EXPECT_EQ(world.Events("interstitial_due").size(), 1u);
  EXPECT_EQ(PlayingName(), VIDEOS[2]);
  EXPECT_EQ(Screen()->currentIterationCount, 1.0f);
  EXPECT_TRUE(Screen()->isVideoDonePlaying);
}

TEST_F(PlayerWorld, InterstitialDueAtTheEndComesBeforeTheNextVideoAndRunsOnce) {
  LaunchWith(3);
  Relaunch();
  Tap(VIDEOS[0]);
  Tap(VIDEOS[1]);  // the count is now 2: the end of this video brings the ad
  world.Step(21.0);

  auto due = world.Events("interstitial_due");
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].value("at", ""), "end");
  ASSERT_NE(InternalAd::Instance, nullptr);
  world.Step(3.0);  // nothing starts under the ad
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[1]));

  InternalAd::Instance->OnClose();
  world.Step(0.5);
  EXPECT_EQ(PlayingName(), VIDEOS[2]);
  EXPECT_THAT(Names("video_ended"), ElementsAre(VIDEOS[1]));
  EXPECT_EQ(Screen()->currentIterationCount, 1.0f);
}

TEST_F(PlayerWorld, AVideoEndedByItsTimeReportStandsStillUnderTheInterstitial) {
  // 200 s: the report at 197 s ends it while the media has 3 s left to play.
  LaunchWith(3, 200000);
  Relaunch();
  Tap(VIDEOS[0]);
  Tap(VIDEOS[1]);
  world.Step(198.0);
  ASSERT_EQ(world.Events("interstitial_due").size(), 1u);
  ASSERT_NE(InternalAd::Instance, nullptr);
  EXPECT_FALSE(world.fakes.videoPlayer.IsPlaying());
  world.Step(5.0);
  EXPECT_THAT(Names("video_ended"), ElementsAre(VIDEOS[1]));

  InternalAd::Instance->OnClose();
  world.Step(0.5);
  EXPECT_EQ(PlayingName(), VIDEOS[2]);
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
}

TEST_F(PlayerWorld, InterstitialAtTheEndWithAutoplayOffClosesTheScreenAfterIt) {
  LaunchWith(3);
  Relaunch();
  SetAutoPlay(false);
  Tap(VIDEOS[0]);
  Tap(VIDEOS[1]);
  world.Step(21.0);
  EXPECT_EQ(world.Events("interstitial_due").size(), 1u);
  ASSERT_NE(InternalAd::Instance, nullptr);
  InternalAd::Instance->OnClose();
  world.Step(0.5);
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[1]));
  EXPECT_FALSE(tsr::ads::BannerService::IsBannerAdEnabled());
}

// Back while the in-house ad is up, before a play and between two videos: the ad closes,
// the player closes and no video starts after it.
class BackDuringAd : public PlayerWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(BackDuringAd, ClosesTheAdAndReturnsToTheHomeScreen) {
  bool betweenVideos = GetParam();
  LaunchWith(3);
  Relaunch();
  Tap(VIDEOS[0]);
  Tap(VIDEOS[1]);
  if (betweenVideos) {
    world.Step(21.0);  // the end of the second video brings the ad
  } else {
    Tap(VIDEOS[2]);  // the third play brings it
  }
  ASSERT_EQ(world.Events("interstitial_due").size(), 1u);
  ASSERT_TRUE(InternalAd::Instance && InternalAd::Instance->gameObject()->ActiveSelf());

  Input::PushBackKey();
  world.Frame();
  world.Frame();
  world.Step(3.0);
  EXPECT_FALSE(InternalAd::Instance->gameObject()->ActiveSelf());
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[1]));
  EXPECT_FALSE(world.Saw("exit_gate")) << "one press, one thing";
  EXPECT_FALSE(world.fakes.videoPlayer.IsPlaying());
  // The next tap plays as usual.
  Tap(VIDEOS[2]);
  EXPECT_EQ(PlayingName(), VIDEOS[2]);
}

INSTANTIATE_TEST_SUITE_P(Moments, BackDuringAd, ::testing::Bool());

TEST_F(PlayerWorld, TheNextVideosPictureIsACardThatPlaysIt) {
  LaunchWith(3);
  Tap(VIDEOS[0]);
  world.Step(3.0);
  GameObject* card = world.Find("NextVideoDisplay");
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->GetComponent<Image>()->enabled());
  EXPECT_TRUE(card->GetComponent<Image>()->raycastTarget);
  card->GetComponent<::Button>()->Press();
  world.Step(0.5);
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
}

TEST_F(PlayerWorld, NextAndPreviousStepThroughThePlaylistWithWrapAround) {
  LaunchWith(3);
  Tap(VIDEOS[2]);
  Screen()->PlayNextVideo();
  EXPECT_EQ(PlayingName(), VIDEOS[0]);
  Screen()->PlayPreviousVideo();
  EXPECT_EQ(PlayingName(), VIDEOS[2]);
  Screen()->PlayPreviousVideo();
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
}

TEST_F(PlayerWorld, RandomWithOneVideoReplaysIt) {
  LaunchWith(1);
  Tap(VIDEOS[0]);
  Screen()->OnRandomVideoObjectClicked();
  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[0], VIDEOS[0]));
}

// A tap in the last moments of a video starts a new play: the end of the media it replaced
// must not end that play too (it would run on into the next video, or the ad).
struct LateTap {
  const char* what;
  size_t videos;
  void (MediaPlayerUI::*tap)();
  size_t played;  // the index in VIDEOS that the tap plays
};

void PrintTo(const LateTap& tap, std::ostream* out) {
  *out << tap.what;
}

class TapJustBeforeTheEnd : public PlayerWorld, public ::testing::WithParamInterface<LateTap> {};

TEST_P(TapJustBeforeTheEnd, StartsThePlayOverAndOnlyItsOwnEndEndsIt) {
  const LateTap& c = GetParam();
  LaunchWith(c.videos);
  Tap(VIDEOS[0]);
  world.Step(19.5);  // of 20 s
  world.ClearEvents();
  (Screen()->*c.tap)();
  world.Step(2.0);

  EXPECT_THAT(Names("video_started"), ElementsAre(VIDEOS[c.played]));
  EXPECT_THAT(world.Events("video_ended"), IsEmpty());
  EXPECT_EQ(PlayingName(), VIDEOS[c.played]);
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
  EXPECT_LT(world.fakes.videoPlayer.Time(), 3000) << "played from the beginning";
  world.Step(19.0);
  EXPECT_THAT(Names("video_ended"), ElementsAre(VIDEOS[c.played]));
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TapJustBeforeTheEnd,
    ::testing::Values(LateTap{"RandomWithOneVideo", 1, &MediaPlayerUI::OnRandomVideoObjectClicked,
                              0},
                      LateTap{"NextWithOneVideo", 1, &MediaPlayerUI::PlayNextVideo, 0},
                      LateTap{"PreviousWithOneVideo", 1, &MediaPlayerUI::PlayPreviousVideo, 0},
                      LateTap{"TheSameAgain", 2, &MediaPlayerUI::ResumeVideoPlayback, 0},
                      LateTap{"Next", 2, &MediaPlayerUI::PlayNextVideo, 1},
                      LateTap{"Previous", 3, &MediaPlayerUI::PlayPreviousVideo, 2}),
    [](const ::testing::TestParamInfo<LateTap>& info) { return std::string(info.param.what); });

TEST_F(PlayerWorld, RandomNeverPicksTheCurrentVideoAndNeverLeavesThePlaylist) {
  LaunchWith(3);
  Tap(VIDEOS[1]);
  for (int i = 0; i < 40; ++i) {
    std::string before = PlayingName();
    size_t starts = Names("video_started").size();
    Screen()->OnRandomVideoObjectClicked();
    if (Names("video_started").size() > starts) {
      EXPECT_NE(PlayingName(), before);
    } else {
      EXPECT_EQ(PlayingName(), before);  // a draw of 0 picks nothing
    }
    EXPECT_NE(PlaylistHandler::Instance->IndexOf(Screen()->currentVideo.Get()), -1);
  }
}

TEST_F(PlayerWorld, HomeClosesThePlayerAndGivesTheMainScreenBack) {
  LaunchWith(2);
  // The more-apps catalogue has loaded: the player gives its button back too.
  MainButton::Instance->moreAppsLoaded = true;
  Tap(VIDEOS[0]);
  MediaPlayerUI* screen = Screen();
  world.ClearEvents();
  screen->Home();
  world.Step(0.5);

  // In this order: the banner goes, the home screen comes back, then the music resumes.
  std::vector<std::string> order;
  for (const auto& e : world.Events()) {
    std::string name = e.value("event", "");
    if (name == "banner_active" || name == "music" || name == "player_closed")
      order.push_back(name);
  }
  EXPECT_THAT(order, ElementsAre("banner_active", "music", "player_closed"));
  EXPECT_EQ(world.Events("banner_active").at(0).value("on", true), false);
  EXPECT_EQ(world.Events("music").at(0).value("state", ""), "playing");

  EXPECT_FALSE(screen->isVideoPlayerOpened);
  EXPECT_EQ(screen->currentVideo.Get(), nullptr);
  EXPECT_TRUE(screen->isVideoDonePlaying);
  EXPECT_FALSE(world.fakes.videoPlayer.HasMedia());
  EXPECT_EQ(world.fakes.videoPlayer.Path(), "");
  EXPECT_EQ(screen->videoPlayerTexture, nullptr);
  EXPECT_EQ(screen->projector->texture, nullptr);
  EXPECT_FALSE(screen->projector->enabled());
  EXPECT_FALSE(screen->backGroundImage->enabled());
  for (Image* image : screen->allVideoPlayerSprites) EXPECT_FALSE(image->enabled());
  EXPECT_FALSE(screen->buttons->ActiveSelf());
  EXPECT_FALSE(screen->ContolsShowing);
  EXPECT_EQ(screen->NextvideoDisplay->ChildCount(), 0u);
  EXPECT_TRUE(CategoriesPanel::Instance->isCategoryPanelShowing);
  EXPECT_TRUE(MainButton::Instance->exitButton->gameObject()->ActiveSelf());
  EXPECT_TRUE(MainButton::Instance->options->gameObject()->ActiveSelf());
  EXPECT_TRUE(world.Find("BackButton")->ActiveInHierarchy());
  EXPECT_TRUE(MainButton::Instance->MoreAppsButton->ActiveSelf());
  EXPECT_EQ(world.Events("player_closed").size(), 1u);
}

TEST_F(PlayerWorld, ClosingRightAfterTheStartLeavesNothingPlaying) {
  LaunchWith(2);
  VideoButton* button = Button(VIDEOS[0]);
  button->OnClickHandle();
  Screen()->Home();  // before the delayed play (0.1 s) and picture (0.2 s) have run
  world.Step(1.0);
  EXPECT_FALSE(world.fakes.videoPlayer.IsPlaying());
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  // A tap afterwards opens the player as usual.
  Tap(VIDEOS[1]);
  EXPECT_EQ(PlayingName(), VIDEOS[1]);
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
}

TEST_F(PlayerWorld, MoreAppsButtonStaysHiddenAfterTheVideoWhenCrossPromotionIsOff) {
  LaunchWith(1);
  SongsActivity::Constants::DISABLE_ADS = true;
  Tap(VIDEOS[0]);
  EXPECT_FALSE(MainButton::Instance->MoreAppsButton->ActiveSelf());
  Screen()->Home();
  EXPECT_FALSE(MainButton::Instance->MoreAppsButton->ActiveSelf());
  EXPECT_TRUE(MainButton::Instance->exitButton->gameObject()->ActiveSelf());
}

TEST_F(PlayerWorld, SendingTheAppToTheBackgroundPausesTheVideoAndShowsThePlayControl) {
  LaunchWith(1);
  Tap(VIDEOS[0]);
  world.engine().SetApplicationPaused(true);
  world.Frame();
  EXPECT_FALSE(world.fakes.videoPlayer.IsPlaying());
  EXPECT_TRUE(Screen()->play->gameObject()->ActiveSelf());
  EXPECT_FALSE(Screen()->pause->gameObject()->ActiveSelf());
  // Resuming the app leaves the video paused; the play control resumes it.
  world.engine().SetApplicationPaused(false);
  world.Step(1.0);
  EXPECT_FALSE(world.fakes.videoPlayer.IsPlaying());
  Screen()->OnPausePlayClicked();
  EXPECT_TRUE(world.fakes.videoPlayer.IsPlaying());
}

TEST_F(PlayerWorld, ControlsHideAfterTheirTimeWhilePlayingAndStayWhilePaused) {
  LaunchWith(1, 60000);
  Tap(VIDEOS[0]);
  MediaPlayerUI* screen = Screen();
  world.Step(screen->maxTimeForControlsOnScreen + 0.5);
  EXPECT_FALSE(screen->ContolsShowing);
  EXPECT_FALSE(screen->PlayerControlPanel->ActiveSelf());

  // A tap on the picture: reported once no second press follows.
  screen->OnPointerDown(PointerEventData{});
  world.Step(0.1);
  screen->OnPointerUp(PointerEventData{});
  world.Step(0.3);
  EXPECT_TRUE(screen->ContolsShowing);
  screen->PausePlayer();
  world.Step(screen->maxTimeForControlsOnScreen + 2.0);
  EXPECT_TRUE(screen->ContolsShowing);
}

TEST_F(PlayerWorld, BackKeyWhileThePlayerIsOpenClosesItAndTheAppStays) {
  LaunchWith(1);
  Tap(VIDEOS[0]);
  PressBack();
  EXPECT_FALSE(Screen()->isVideoPlayerOpened);
  EXPECT_EQ(world.fakes.host.quitCount, 0);
  EXPECT_EQ(world.fakes.host.moveTaskToBackCount, 0);
  EXPECT_FALSE(world.Saw("exit_asked"));
}

TEST(RandomChoice, PicksByTheDrawAvoidingTheCurrentVideo) {
  struct Case {
    int count, draw, current, expected;
  };
  const Case cases[] = {
      {0, 0, -1, -1},  // nothing to play
      {1, 0, 0, 0},    // one video: replayed
      {1, 0, -1, 0},   //
      {2, 0, 1, -1},   // a draw of 0 picks nothing
      {2, 1, 0, 1},    //
      {2, 1, 1, 0},    // the current one: its neighbour below (last position)
      {3, 1, 1, 2},    // the current one: its neighbour above
      {3, 2, 2, 1},    //
      {3, 2, 0, 2},    //
      {3, 3, 0, -1},   // out of range
      {4, 2, -1, 2},   // the current video is not in the list
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MediaPlayerUI::ChooseRandomVideo(c.count, c.draw, c.current), c.expected)
        << "count " << c.count << " draw " << c.draw << " current " << c.current;
  }
}
