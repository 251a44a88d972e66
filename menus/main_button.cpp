/*
 * Shows and hides the home screen's buttons as a group and passes on their presses. Each load of
 * the main scene, subscribed from Start to OnDestroy, runs OnMainSceneLoad, and HideAllButtons is
 * its counterpart; both work through ToggleButton and tell listeners about the catalogue by an
 * event. They share showRateus: while it is false, neither touches the rate-us button. Presses end
 * in a panel's Open or in an event.
 */
#include "menus/main_button.h"

#include "audio/other_audio_sources.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/scene_delegates.h"
#include "foundation/songs_constants.h"
#include "menus/button_animator_handler.h"
#include "menus/info_panels.h"
#include "menus/option_panel.h"
#include "menus/settings_popup.h"

void MainButton::Awake() {
  Instance = this;
}

void MainButton::Start() {
  if (SceneDelegates::Instance) {
    SceneDelegates::Instance->SubscribeMainScene(this, &MainButton::OnMainSceneLoad);
  }
}

void MainButton::OnDestroy() {
  if (SceneDelegates::Instance) {
    SceneDelegates::Instance->UnsubscribeMainScene(this, &MainButton::OnMainSceneLoad);
  }
  // A newer MainButton may already be Instance, and must stay so.
  if (Instance == this) Instance = nullptr;
}

void MainButton::ToggleButton(Animator* anim, bool shouldShow) {
  if (!anim) return;
  // Both paths activate the object and rebind the animator first. A show then plays its entry from
  // the start; a hide switches the object off again within the same call.
  anim->gameObject()->SetActive(true);
  anim->Rebind();
  if (shouldShow) {
    anim->Play("Enter");
  } else {
    anim->gameObject()->SetActive(false);
  }
}

void MainButton::OnMainSceneLoad() {
  if (showRateus) ToggleButton(rateUs, false);
  ToggleButton(options, true);
  if (OptionPanel::Instance) OptionPanel::Instance->HidePanel();
  catalogueShown->Invoke();
  ToggleButton(exitButton, true);
  // Last, so that its entry animation plays last.
  if (showRateus) ToggleButton(rateUs, true);
}

void MainButton::HideAllButtons() {
  if (showRateus) ToggleButton(rateUs, false);
  HideRoundPromo();
  ToggleButton(exitButton, false);
  ToggleButton(options, false);
  catalogueHidden->Invoke();
  if (OptionPanel::Instance) OptionPanel::Instance->HidePanel();
}

void MainButton::ShowMoreAppsButton() {
  // Does nothing until moreAppsLoaded is set, so a call made too early has to be repeated after
  // loading.
  if (!SongsActivity::Constants::DISABLE_ADS && moreAppsLoaded && MoreAppsButton)
    MoreAppsButton->SetActive(true);
}

void MainButton::HideRoundPromo() {
  if (MoreAppsButton) MoreAppsButton->SetActive(false);
}

void MainButton::ShowRateUs(bool shouldShow) {
  // Stored for later: after ShowRateUs(false), the next load of the main scene leaves the button
  // hidden.
  showRateus = shouldShow;
  ToggleButton(rateUs, shouldShow);
}

void MainButton::HideRateUs() {
  if (showRateus) ToggleButton(rateUs, false);
}

void MainButton::HideOptionsPanel() {
  ToggleButton(options, false);
}

void MainButton::ShowRateUsButton(bool shown) {
  Trace::Emit("rate_us_button", {{"shown", shown}});
  if (Instance) Instance->ShowRateUs(shown);
}

void MainButton::OnBackButtonClick() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  backPressed->Invoke();
}

void MainButton::OnSettingsButtonClick() {
  if (SettingsPopup::Instance) {
    SettingsPopup::Instance->Open();
  } else {
    Debug::LogWarning("no settings popup in this scene");
  }
}

void MainButton::OnLoveButtonClick() {
  if (LovePanel::Instance) LovePanel::Instance->Open();
}

void MainButton::OnFAQButtonClick() {
  if (FAQPanel::Instance) FAQPanel::Instance->Open();
}

void MainButton::OnMoreAppsButtonClick() {
  moreAppsWanted->Invoke();
}

void MainButton::OnRateUsButtonClick() {
  // Rating leads to the store: a grown-up's control, behind the gate.
  ButtonAnimatorHandler::OpenGate([](bool completed) {
    // A hold that was not completed ends here without an event.
    if (completed) ratingWanted->Invoke();
  });
}
