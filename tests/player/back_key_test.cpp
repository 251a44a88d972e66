// The back key on the home screen and the exit rule by session; the option tray and the
// main buttons.

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "menus/button_animator_handler.h"
#include "menus/info_panels.h"
#include "menus/main_button.h"
#include "menus/option_panel.h"
#include "shell/user_input.h"
#include "tests/player/player_world.h"

#include <gmock/gmock.h>

namespace {

// Reads Instance at each call, so that no test keeps a gate pointer across a Relaunch.
ButtonAnimatorHandler* Gate() {
  return ButtonAnimatorHandler::Instance;
}

}  // namespace

// Presses the gate's hold button and keeps it down until the fill has run.
static void HoldGate(TestWorld& world) {
  // A failed ASSERT in a helper returns from the helper only, so the calling test would go on and
  // fail at its own checks.
  GameObject* hold = world.Find("HoldButton");
  ASSERT_NE(hold, nullptr);
  hold->GetComponent<ButtonAnimator>()->OnPointerDown(PointerEventData{});
  world.Step(2.5);
}

// The back key only opens the gate and marks the exit as under way; the host is asked to quit once
// the hold completes. The flag must be down again afterwards.
TEST_F(PlayerWorld, BackOnTheHomeScreenOpensTheGateAndACompletedHoldQuitsInTheFirstSession) {
  LaunchWith(1);
  PressBack();
  ASSERT_NE(Gate(), nullptr);
  EXPECT_TRUE(Gate()->IsOpen());
  EXPECT_TRUE(UserInput::Instance->isQuitting);
  EXPECT_EQ(world.fakes.host.quitCount, 0);

  HoldGate(world);
  EXPECT_TRUE(world.Saw("gate_completed"));
  EXPECT_TRUE(world.Saw("app_quit"));
  EXPECT_EQ(world.fakes.host.quitCount, 1);
  EXPECT_EQ(world.fakes.host.moveTaskToBackCount, 0);
  EXPECT_FALSE(UserInput::Instance->isQuitting);
}

// Relaunch starts another session on the same world. The same hold then asks the host to move the
// app back and must not quit it.
TEST_F(PlayerWorld, ACompletedHoldInALaterSessionOnlyMovesTheAppToTheBack) {
  LaunchWith(1);
  Relaunch();
  PressBack();
  ASSERT_TRUE(Gate()->IsOpen());
  HoldGate(world);
  EXPECT_TRUE(world.Saw("app_moved_to_back"));
  EXPECT_EQ(world.fakes.host.quitCount, 0);
  EXPECT_EQ(world.fakes.host.moveTaskToBackCount, 1);
}

TEST_F(PlayerWorld, BackWhileTheExitGateIsOpenClosesItAndTheAppStays) {
  // A child mashing the key: open, close, open, close; never out.
  LaunchWith(1);
  for (int press = 0; press < 6; ++press) {
    PressBack();
    // Presses 0, 2 and 4 open the gate and 1, 3 and 5 close it, so the six presses end with it
    // closed and no exit pending.
    EXPECT_EQ(Gate()->IsOpen(), press % 2 == 0) << "press " << press;
    world.Step(0.5);
  }
  EXPECT_EQ(world.fakes.host.quitCount, 0);
  EXPECT_EQ(world.fakes.host.moveTaskToBackCount, 0);
  EXPECT_FALSE(UserInput::Instance->isQuitting);
  EXPECT_FALSE(world.Saw("gate_completed"));
}

TEST_F(PlayerWorld, BackWhileAGateForAnotherControlIsOpenClosesItWithNoAnswerButFalse) {
  LaunchWith(1);
  std::vector<bool> answers;
  Gate()->OpenButtonHandler([&answers](bool completed) { answers.push_back(completed); });
  world.Step(0.5);
  PressBack();
  EXPECT_FALSE(Gate()->IsOpen());
  // Comparing the whole list shows that the callback ran exactly once, with false. The missing
  // exit_gate event shows that the key press was used up by closing and did not start an exit.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(world.Saw("exit_gate"));
}

TEST_F(PlayerWorld, ClosingTheExitGateKeepsTheAppAndALaterBackOpensItAgain) {
  LaunchWith(1);
  PressBack();
  // Closing with false is a cancel, so the pending exit must be dropped. Otherwise the flag would
  // outlive the gate and the next back press could not start afresh.
  Gate()->Close(false);
  world.Step(0.5);
  EXPECT_FALSE(UserInput::Instance->isQuitting);
  EXPECT_EQ(world.fakes.host.quitCount, 0);
  PressBack();
  EXPECT_TRUE(Gate()->IsOpen());
  EXPECT_EQ(world.fakes.host.quitCount, 0);
  EXPECT_EQ(world.Events("gate_opened").size(), 2u);
}

TEST_F(PlayerWorld, BackWithAPopupOpenOnlyClosesItAndTheNextBackAsksTheWayOut) {
  LaunchWith(1);
  ASSERT_NE(FAQPanel::Instance, nullptr);
  MainButton::Instance->OnFAQButtonClick();
  world.Step(0.5);
  ASSERT_TRUE(world.Saw("popup_opened"));
  // This press is spent on the popup, so the gate must stay closed until the next one.
  PressBack();
  EXPECT_TRUE(world.Saw("popup_closed"));
  EXPECT_FALSE(Gate()->IsOpen());
  world.Step(0.5);
  PressBack();
  EXPECT_TRUE(Gate()->IsOpen());
}

// The question while a download runs: answering with the dialog's own buttons.
class DownloadQuestion : public PlayerWorld, public ::testing::WithParamInterface<bool> {};

// With yes the dialog leads on to the gate, with no it leads nowhere. In neither case may the
// answer itself quit the app or stop the download.
TEST_P(DownloadQuestion, YesGoesOnToTheExitGateNoKeepsTheAppAndTheDownloadRuns) {
  bool yes = GetParam();
  LaunchWith(0);
  VideoButton* button = Button(VIDEOS[0]);
  // Setting the flag is enough to bring up the question, so the test starts no real transfer and
  // takes the flag down itself at the end.
  button->isDownloading = true;
  PressBack();
  auto shown = world.Events("dialog_shown");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].value("text", ""), UserInput::DOWNLOAD_QUESTION);
  EXPECT_FALSE(Gate()->IsOpen());
  world.Step(0.5);

  GameObject* answer = world.Find(yes ? "Button1" : "Button2");
  ASSERT_NE(answer, nullptr);
  // The leading colons are needed because the fixture has a Button() function of its own, used
  // above, which hides the class name.
  answer->GetComponent<::Button>()->Press();
  world.Step(0.5);
  EXPECT_EQ(Gate()->IsOpen(), yes);
  EXPECT_EQ(world.fakes.host.quitCount, 0);
  EXPECT_TRUE(button->isDownloading);
  button->isDownloading = false;
}

INSTANTIATE_TEST_SUITE_P(Answers, DownloadQuestion, ::testing::Bool());

TEST_F(PlayerWorld, PausingTheAppClearsAnExitUnderWay) {
  LaunchWith(0);
  // The flag is set directly, without opening a gate, so that only the pause can be what clears
  // it.
  UserInput::Instance->isQuitting = true;
  world.engine().SetApplicationPaused(true);
  EXPECT_FALSE(UserInput::Instance->isQuitting);
  // Resumes the engine so that the world is not left paused when the fixture ends.
  world.engine().SetApplicationPaused(false);
}

TEST_F(PlayerWorld, ExitButtonRunsTheBackDecision) {
  LaunchWith(0);
  GameObject* exit = world.Find("ExitButton");
  ASSERT_NE(exit, nullptr);
  exit->GetComponent<::Button>()->Press();
  EXPECT_TRUE(world.Saw("exit_gate"));
  EXPECT_TRUE(Gate()->IsOpen());
}

TEST_F(PlayerWorld, TheGateForLeavingSaysTheExitPromptOnceWhicheverWayItOpens) {
  LaunchWith(0);
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"the back key", [this] { PressBack(); }},
      {"the exit button", [this] { world.Find("ExitButton")->GetComponent<::Button>()->Press(); }},
      {"the window's close button",
       [this] {
         // The close request is only queued here; it takes a frame for the app to see it.
         Input::PushCloseRequest();
         world.Frame();
       }},
  };
  for (const auto& [way, open] : ways) {
    world.Step(1.0);
    // Drops the events of the launch and of the way tried before, so the prompt list holds only
    // what this opening caused. ElementsAre then demands exactly one prompt: none or two would
    // both fail.
    world.ClearEvents();
    open();
    world.Step(0.2);
    ASSERT_TRUE(Gate()->IsOpen()) << way;
    EXPECT_THAT(Names("voice_prompt", "prompt"), ::testing::ElementsAre("onExitingApp")) << way;
    Gate()->Close();
    world.Step(1.0);
  }
}

TEST_F(PlayerWorld, TrayPositionsOpenFromAnyClosedOneAndCloseFromOpen) {
  LaunchWith(0);
  OptionPanel* tray = OptionPanel::Instance;
  ASSERT_NE(tray, nullptr);
  // The main scene's load leaves it at 1: the main buttons' set-up closes it after the
  // tray's own "3".
  for (int start : {1, 3, 4}) {
    // Position 0 is the open one, and 1, 3 and 4 all count as closed. From 3 the first toggle
    // gives 0, and the second gives 1, not the 3 it started from.
    tray->anim->SetInteger(OptionPanel::PANEL_POS, start);
    EXPECT_FALSE(tray->IsTrayOpen());
    tray->TogglePanel();
    EXPECT_EQ(tray->anim->GetInteger(OptionPanel::PANEL_POS), 0) << start;
    EXPECT_TRUE(tray->IsTrayOpen());
    tray->TogglePanel();
    EXPECT_EQ(tray->anim->GetInteger(OptionPanel::PANEL_POS), 1);
  }
  // The loop left the tray closed at 1, so this toggle opens it.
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
  // Hiding is temporary: the wish recorded by ShowRateUs(true) stays, and the next home screen
  // set-up shows the button again. Only ShowRateUs(false) withdraws it, so the set-up after that
  // leaves the button hidden.
  buttons->HideRateUs();
  EXPECT_FALSE(rateUs->ActiveSelf());
  buttons->OnMainSceneLoad();
  EXPECT_TRUE(rateUs->ActiveSelf());  // still wanted
  buttons->ShowRateUs(false);
  buttons->OnMainSceneLoad();
  EXPECT_FALSE(rateUs->ActiveSelf());
}
