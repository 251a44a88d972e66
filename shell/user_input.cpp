#include "shell/user_input.h"

#include "engine/core/engine.h"
#include "engine/run/trace.h"
#include "engine/ui/input.h"
#include "foundation/local_storage.h"
#include "foundation/shell_calls.h"
#include "menus/option_panel.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "video/media_player_ui.h"
#include "video/playlist_handler.h"

void UserInput::Awake() {
  Instance = this;
}

void UserInput::OnDestroy() {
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
  ShellCalls::CloseAllPanels();
  ShellCalls::PlayButtonClick();
  MediaPlayerUI* player = MediaPlayerUI::Instance;
  if (player && player->isVideoPlayerOpened) {
    player->ResetVideoPlayer();
    return;
  }
  Trace::Emit("exit_asked");
  if (!PlaylistHandler::Instance || !PlaylistHandler::Instance->IsAnyVideoDownloading()) {
    OnExit();
    return;
  }
  WeakRef<UserInput> self(this);
  ShellCalls::AskYesNo(DOWNLOAD_QUESTION, "Yes", "No", [self](bool yes) {
    if (UserInput* input = self.Get(); input && yes) input->OnExit();
  });
}

void UserInput::OnExit() {
  if (OptionPanel::Instance) OptionPanel::Instance->HidePanel();
  // A second press while the gate for leaving is open leaves at once. A rating flow in
  // progress does not open the way out: the gate is held all the same.
  if (isQuitting) {
    ExitApplication();
    return;
  }
  ShellCalls::PlayOnExitingApp();
  isQuitting = true;
  Trace::Emit("exit_gate");
  WeakRef<UserInput> self(this);
  ShellCalls::OpenGate([self](bool completed) {
    UserInput* input = self.Get();
    if (!input) return;
    input->isQuitting = false;
    Trace::Emit("exit_gate_answered", {{"completed", completed}});
    if (!completed) return;
    // Whoever waits for the rating flow hears its end before the app goes.
    if (ShellCalls::IsRatingInProgress()) ShellCalls::CompleteRatingProcess();
    input->ExitApplication();
  });
}

void UserInput::ExitApplication() {
  Host* host = Services().host;
  if (!host || LocalStorage::GetSessionCount() == 1) {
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
