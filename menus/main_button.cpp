#include "menus/main_button.h"

#include "engine/anim/animator.h"
#include "foundation/scene_delegates.h"
#include "foundation/shell_calls.h"
#include "foundation/songs_constants.h"
#include "menus/option_panel.h"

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
  if (Instance == this) Instance = nullptr;
}

void MainButton::ToggleButton(Animator* anim, bool shouldShow) {
  if (!anim) return;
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
  ShellCalls::ShowCatalogue();
  ToggleButton(exitButton, true);
  // Last, so that its entry animation plays last.
  if (showRateus) ToggleButton(rateUs, true);
}

void MainButton::HideAllButtons() {
  if (showRateus) ToggleButton(rateUs, false);
  HideRoundPromo();
  ToggleButton(exitButton, false);
  ToggleButton(options, false);
  ShellCalls::MarkCatalogueHidden();
  if (OptionPanel::Instance) OptionPanel::Instance->HidePanel();
}

void MainButton::ShowMoreAppsButton() {
  if (!SongsActivity::Constants::DISABLE_ADS && moreAppsLoaded && MoreAppsButton)
    MoreAppsButton->SetActive(true);
}

void MainButton::HideRoundPromo() {
  if (MoreAppsButton) MoreAppsButton->SetActive(false);
}

void MainButton::ShowRateUs(bool shouldShow) {
  showRateus = shouldShow;
  ToggleButton(rateUs, shouldShow);
}

void MainButton::HideRateUs() {
  if (showRateus) ToggleButton(rateUs, false);
}

void MainButton::HideOptionsPanel() {
  ToggleButton(options, false);
}

void MainButton::OnBackButtonClick() {
  ShellCalls::PlayButtonClick();
  ShellCalls::PressBack();
}

void MainButton::OnSettingsButtonClick() {
  ShellCalls::OpenSettingsPopup();
}

void MainButton::OnLoveButtonClick() {
  ShellCalls::OpenLovePanel();
}

void MainButton::OnFAQButtonClick() {
  ShellCalls::OpenFAQPanel();
}

void MainButton::OnMoreAppsButtonClick() {
  ShellCalls::OpenMoreAppsPanel();
}

void MainButton::OnRateUsButtonClick() {
  // Rating leads to the store: a grown-up's control, behind the gate.
  ShellCalls::OpenGate([](bool completed) {
    if (completed) ShellCalls::StartRatingProcess();
  });
}
