/*
 * Passes the player's control buttons on to MediaPlayerUI, after a click sound that is requested
 * even when there is no player screen.
 */
#include "video/buttons.h"

#include "foundation/shell_calls.h"
#include "video/media_player_ui.h"

void Buttons::Awake() {
  Instance = this;
}

void Buttons::OnDestroy() {
  // A newer Buttons may have taken Instance over by now, and the old one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void Buttons::OnHomeButtonClicked() {
  ShellCalls::PlayButtonClick();
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->Home();
}

void Buttons::OnLeftArrowClicked() {
  ShellCalls::PlayButtonClick();
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->PlayPreviousVideo();
}

void Buttons::OnRightArrowClicked() {
  ShellCalls::PlayButtonClick();
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->PlayNextVideo();
}

void Buttons::OnRandomVideoButtonClicked() {
  ShellCalls::PlayButtonClick();
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->OnRandomVideoObjectClicked();
}
