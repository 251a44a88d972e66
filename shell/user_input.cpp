#include "shell/user_input.h"

#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engagement/rate_us_process.h"
#include "engine/core/engine.h"
#include "engine/run/trace.h"
#include "engine/ui/input.h"
#include "foundation/local_storage.h"
#include "menus/button_animator_handler.h"
#include "menus/option_panel.h"
#include "monetisation/interestial_service.h"
#include "monetisation/networks/internal_ad.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "playback/media_player_ui.h"
#include "playback/playlist_handler.h"
#include "ui/panel_counter.h"
#include "ui/questions.h"

void UserInput::Awake() {
  Instance = this;
  Input::onCloseAsked().Subscribe(this, &UserInput::OnCloseAsked);
}

void UserInput::OnDestroy() {
  Input::onCloseAsked().Unsubscribe(this, &UserInput::OnCloseAsked);
  if (Instance == this) Instance = nullptr;
}

void UserInput::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) OnEscapePress();
}

void UserInput::OnApplicationPause(bool paused) {
  (void)paused;
  isQuitting = false;
}

void UserInput::OnEscapePress() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  // One press does one thing, so that a child mashing the key never gets further than the
  // gate: it closes an open gate (the app stays), or ends the ad on screen and goes home, or
  // closes the open popups, or closes the player, or asks the way out.
  if (ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance; gate && gate->IsOpen()) {
    gate->Close(false);
    return;
  }
  if (tsr::ads::InterestialService::IsShowing()) {
    LeaveAd();
    return;
  }
  if (PanelCounter::Instance && PanelCounter::Instance->Count() > 0) {
    if (PanelCounter::Instance) PanelCounter::Instance->CloseAllPanels();
    return;
  }
  MediaPlayerUI* player = MediaPlayerUI::Instance;
  if (player && player->isVideoPlayerOpened) {
    player->ResetVideoPlayer();
    return;
  }
  Trace::Emit("exit_asked");
  AskToLeave(false);
}

void UserInput::OnCloseAsked() {
  // The window's close button leaves only through the same gate as the back key, over whatever
  // is on screen (a parent who lets go of the hold finds the child's screen as it was).
  if (isQuitting) return;
  if (ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance; gate && gate->IsOpen())
    gate->Close(false);
  if (tsr::ads::InterestialService::IsShowing()) LeaveAd();
  Trace::Emit("exit_asked", {{"by", "close_button"}});
  AskToLeave(true);
}

void UserInput::AskToLeave(bool closeWindow) {
  if (!PlaylistHandler::Instance || !PlaylistHandler::Instance->IsAnyVideoDownloading()) {
    OpenExitGate(closeWindow);
    return;
  }
  WeakRef<UserInput> self(this);
  Questions::AskYesNo(DOWNLOAD_QUESTION, "Yes", "No", [self, closeWindow](bool yes) {
    if (UserInput* input = self.Get(); input && yes) input->OpenExitGate(closeWindow);
  });
}

void UserInput::LeaveAd() {
  // The player hears of the close and goes back to the home screen instead of playing on.
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->GoHomeAfterAd();
  Trace::Emit("ad_back");
  // A network's full-screen ad closes itself on the back key; the in-house one is closed here.
  if (InternalAd* ad = InternalAd::Instance; ad && ad->gameObject()->ActiveSelf()) ad->OnClose();
}

void UserInput::OnExit() {
  OpenExitGate(false);
}

void UserInput::OpenExitGate(bool closeWindow) {
  if (OptionPanel::Instance) OptionPanel::Instance->HidePanel();
  // The gate for leaving is open already: only a completed hold leaves.
  if (isQuitting) return;
  // The gate for leaving says this prompt, not its own.
  if (Talker::Instance()) Talker::Instance()->PlayOnExitingApp();
  isQuitting = true;
  Trace::Emit("exit_gate");
  WeakRef<UserInput> self(this);
  ButtonAnimatorHandler::OpenGate(
      [self, closeWindow](bool completed) {
        UserInput* input = self.Get();
        if (!input) return;
        input->isQuitting = false;
        Trace::Emit("exit_gate_answered", {{"completed", completed}});
        if (!completed) return;
        // Whoever waits for the rating flow hears its end before the app goes.
        if ((RateUsProcess::Instance && RateUsProcess::Instance->IsRatingInProgress()))
          RateUsProcess::Instance->OnComplete(true);
        input->ExitApplication(closeWindow);
      },
      /*speak=*/false);
}

void UserInput::ExitApplication(bool closeWindow) {
  Host* host = Services().host;
  // A closed window means to leave, not to go to the background.
  if (!host || closeWindow || LocalStorage::GetSessionCount() == 1) {
    Trace::Emit("app_quit");
    if (host) {
      host->Quit();
    } else if (Engine::Exists()) {
      Engine::Get().Quit();
    }
    return;
  }
  Trace::Emit("app_moved_to_back");
  host->MoveTaskToBack();
}
