/*
 * Passes the control buttons' clicks on to the player screen. Sound and screen are looked up anew
 * at each click and checked one by one, so a click with no player screen still sounds.
 */
#include "playback/buttons.h"

#include "audio/other_audio_sources.h"
#include "playback/media_player_ui.h"

void Buttons::Awake() {
  Instance = this;
}

void Buttons::OnDestroy() {
  // A newer Buttons may have taken Instance over already and must keep it.
  if (Instance == this) Instance = nullptr;
}

void Buttons::OnHomeButtonClicked() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->Home();
}

void Buttons::OnLeftArrowClicked() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->PlayPreviousVideo();
}

void Buttons::OnRightArrowClicked() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->PlayNextVideo();
}

void Buttons::OnRandomVideoButtonClicked() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->OnRandomVideoObjectClicked();
}
