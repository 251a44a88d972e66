// The back key on the home screen and the exit rule by session; the option tray and the
// main buttons.

#include "app/user_input.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "menus/main_button.h"
#include "menus/option_panel.h"
#include "tests/player/player_world.h"

#include <gmock/gmock.h>

TEST_F(PlayerWorld, BackOnTheHomeScreenInTheFirstSessionQuitsThroughTheGate) {
  LaunchWith(1);
  PressBack();
  EXPECT_TRUE(world.Saw("exit_asked"));
  EXPECT_TRUE(world.Saw("exit_gate"));
  EXPECT_TRUE(world.Saw("app_quit"));
  EXPECT_EQ(world.fakes.host.quitCount, 1);
  EXPECT_EQ(world.fakes.host.moveTaskToBackCount, 0);
  EXPECT_FALSE(UserInput::Instance->isQuitting);
}

TEST_F(PlayerWorld, BackOnTheHomeScreenInALaterSessionOnlyMovesTheAppToTheBack) {
  LaunchWith(1);
  Relaunch();
  PressBack();
  EXPECT_TRUE(world.Saw("app_moved_to_back"));
  EXPECT_EQ(world.fakes.host.quitCount, 0);
  EXPECT_EQ(world.fakes.host.moveTaskToBackCount, 1);
}

TEST_F(PlayerWorld, BackWhileADownloadRunsAsksFirstAndNoKeepsTheAppAndTheDownload) {
  LaunchWith(0);
  VideoButton* button = Button(VIDEOS[0]);
  button->isDownloading = true;
  PressBack();
  auto asked = world.Events("dialog_skipped");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].value("text", ""), UserInput::DOWNLOAD_QUESTION);
  EXPECT_EQ(world.fakes.host.quitCount, 0);
  EXPECT_FALSE(world.Saw("exit_gate"));
  EXPECT_TRUE(button->isDownloading);
  button->isDownloading = false;
}

TEST_F(PlayerWorld, PausingTheAppClearsAnExitUnderWay) {
  LaunchWith(0);
  UserInput::Instance->isQuitting = true;
  world.engine().SetApplicationPaused(true);
  EXPECT_FALSE(UserInput::Instance->isQuitting);
  world.engine().SetApplicationPaused(false);
}

TEST_F(PlayerWorld, ExitButtonRunsTheBackDecision) {
  LaunchWith(0);
  GameObject* exit = world.Find("ExitButton");
  ASSERT_NE(exit, nullptr);
  exit->GetComponent<::Button>()->Press();
  EXPECT_TRUE(world.Saw("exit_gate"));
  EXPECT_EQ(world.fakes.host.quitCount, 1);
}

TEST_F(PlayerWorld, TrayPositionsOpenFromAnyClosedOneAndCloseFromOpen) {
  LaunchWith(0);
  OptionPanel* tray = OptionPanel::Instance;
  ASSERT_NE(tray, nullptr);
  // The main scene's load leaves it at 1: the main buttons' set-up closes it after the
  // tray's own "3".
  for (int start : {1, 3, 4}) {
    tray->anim->SetInteger(OptionPanel::PANEL_POS, start);
    EXPECT_FALSE(tray->IsTrayOpen());
    tray->TogglePanel();
    EXPECT_EQ(tray->anim->GetInteger(OptionPanel::PANEL_POS), 0) << start;
    EXPECT_TRUE(tray->IsTrayOpen());
    tray->TogglePanel();
    EXPECT_EQ(tray->anim->GetInteger(OptionPanel::PANEL_POS), 1);
  }
  tray->TogglePanel();
  world.Step(0.3);
  EXPECT_TRUE(world.Find("Tray")->ActiveSelf());
  tray->HidePanel();
  world.Step(0.1);
  EXPECT_FALSE(world.Find("Tray")->ActiveSelf());
}

TEST_F(PlayerWorld, RateUsButtonFollowsShowRateUsAcrossHomeScreenSetUps) {
  LaunchWith(0);
  MainButton* buttons = MainButton::Instance;
  GameObject* rateUs = buttons->rateUs->gameObject();
  buttons->ShowRateUs(true);
  EXPECT_TRUE(rateUs->ActiveSelf());
  buttons->HideRateUs();
  EXPECT_FALSE(rateUs->ActiveSelf());
  buttons->OnMainSceneLoad();
  EXPECT_TRUE(rateUs->ActiveSelf());  // still wanted
  buttons->ShowRateUs(false);
  buttons->OnMainSceneLoad();
  EXPECT_FALSE(rateUs->ActiveSelf());
}
