/*
 * Builds the home screen's buttons and the drop-down option tray, and wires them to one MainButton
 * component on a stretched root. Clicks on the back, rate-us, more-apps and tray buttons go to
 * that component's handlers, and it receives the enter and exit animators of the exit, rate-us and
 * options buttons. The tray is driven separately: OptionPanel holds an Animator whose integer
 * parameter picks between an open and a closed state. Both the tray and the rate-us button start
 * hidden.
 */
#include "scenes/main_buttons.h"

#include "foundation/localized_text.h"

#include "audio/other_audio_sources.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/main_button.h"
#include "menus/option_panel.h"
#include "menus/settings_animator_button.h"
#include "promotion/promo_icon_manger.h"
#include "scenes/promo_prefabs.h"
#include "scenes/ui_builders.h"
#include "shell/quit_animator_button.h"

#include <memory>

namespace {

constexpr Vector2 BUTTON_SIZE{150.0f, 150.0f};

// The tray's positions: 0 open, anything else closed (the parameter "PanelPos").
std::shared_ptr<const AnimatorController> TrayController() {
  // Built once, on the first call, then shared as const by later calls.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto built = std::make_shared<AnimatorController>();
    AnimationClip closed("TrayClosed");
    // The path must match the name of the child created in BuildMainButtons, or the clips have
    // nothing to switch.
    closed.Add("Tray", AnimatedProperty::Active, AnimationCurve({{0.0f, 0.0f}}));
    built->AddState("Closed", std::move(closed));
    AnimationClip open("TrayOpen");
    open.Add("Tray", AnimatedProperty::Active, AnimationCurve({{0.0f, 1.0f}}));
    // Drops open over 0.2 seconds: the height grows from a fifth to full size while the tray is
    // already active.
    open.Add("Tray", AnimatedProperty::ScaleY,
             AnimationCurve({{0.0f, 0.2f, Ease::EaseOut}, {0.2f, 1.0f}}));
    built->AddState("Open", std::move(open));
    built->SetDefaultState("Closed");
    // Starts at 3, which is not 0, so the tray stays closed until the parameter is set to 0.
    built->AddInt(OptionPanel::PANEL_POS, 3);
    // Between them the two conditions cover each integer: 0 leads to Open, while 1, 2 or 3 leads
    // to Closed, whichever state is current.
    built->AddAnyStateTransition("Open").WhenNumber(OptionPanel::PANEL_POS,
                                                    AnimatorCondition::Mode::Equals, 0.0f);
    built->AddAnyStateTransition("Closed").WhenNumber(OptionPanel::PANEL_POS,
                                                      AnimatorCondition::Mode::NotEqual, 0.0f);
    return std::shared_ptr<const AnimatorController>(std::move(built));
  }();
  return controller;
}

}  // namespace

void BuildMainButtons(GameObject* canvas) {
  GameObject* root = canvas->CreateChild("MainButtons");
  root->transform.Stretch();
  auto* mainButton = root->AddComponent<MainButton>();

  Button* exit = UiBuilders::PictureButton(root, "ExitButton", "button.exit", {0.0f, 1.0f},
                                           {110.0f, -110.0f}, BUTTON_SIZE, nullptr);
  exit->gameObject()->AddComponent<QuitAnimatorButton>();
  // The back button belongs to the home screen: it comes and goes with the exit button.
  UiBuilders::PictureButton(exit->gameObject(), "BackButton", "button.close", {0.5f, 0.5f},
                            {0.0f, -680.0f}, {110.0f, 110.0f},
                            [mainButton] { mainButton->OnBackButtonClick(); });
  mainButton->exitButton = UiBuilders::AddEnterExitAnimator(exit->gameObject());

  Button* rateUs = UiBuilders::PictureButton(root, "RateUsButton", "button.rate_us", {1.0f, 1.0f},
                                             {-290.0f, -110.0f}, BUTTON_SIZE,
                                             [mainButton] { mainButton->OnRateUsButtonClick(); });
  mainButton->rateUs = UiBuilders::AddEnterExitAnimator(rateUs->gameObject());
  rateUs->gameObject()->SetActive(false);

  PromoIconManger* moreApps =
      BuildMoreAppsIcon(root, [mainButton] { mainButton->OnMoreAppsButtonClick(); });
  // Takes the icon's first child, not the icon object itself, so this depends on the order in
  // which BuildMoreAppsIcon creates its children.
  mainButton->MoreAppsButton = moreApps->gameObject()->GetChild(0);

  // The options button carries the tray: it opens it through the parental gate and closes it.
  GameObject* trayRoot = root->CreateChild("OptionTray");
  trayRoot->transform.anchorMin = {1.0f, 1.0f};
  trayRoot->transform.anchorMax = {1.0f, 1.0f};
  trayRoot->transform.anchoredPosition = {-110.0f, -110.0f};
  trayRoot->transform.sizeDelta = BUTTON_SIZE;
  auto* optionPanel = trayRoot->AddComponent<OptionPanel>();
  // The animator sits on the tray's parent because its clips switch Tray off; an animator on Tray
  // itself would be switched off along with it.
  optionPanel->anim = trayRoot->AddComponent<Animator>();
  optionPanel->anim->SetController(TrayController());

  Button* options = UiBuilders::PictureButton(trayRoot, "OptionsButton", "button.options",
                                              {0.5f, 0.5f}, {0.0f, 0.0f}, BUTTON_SIZE, nullptr);
  options->gameObject()->AddComponent<SettingsAnimatorButton>();
  mainButton->options = UiBuilders::AddEnterExitAnimator(options->gameObject());

  GameObject* tray = trayRoot->CreateChild("Tray");
  tray->transform.anchorMin = {0.5f, 0.0f};
  tray->transform.anchorMax = {0.5f, 0.0f};
  // Hangs from the bottom edge of the options button, 10 units below it. With the pivot at the
  // top, the opening scale unfolds downwards.
  tray->transform.pivot = {0.5f, 1.0f};
  tray->transform.anchoredPosition = {0.0f, -10.0f};
  tray->transform.sizeDelta = {190.0f, 640.0f};
  auto* trayImage = tray->AddComponent<Image>();
  trayImage->color = {1.0f, 1.0f, 1.0f, 0.85f};
  optionPanel->mainPanel = tray;
  // Each button with its picture and, under it, what it opens.
  struct TrayButton {
    const char* name;
    const char* sprite;
    const char* label;
    void (MainButton::*open)();
  };
  const TrayButton buttons[] = {
      {"SettingsButton", "button.settings", "Settings", &MainButton::OnSettingsButtonClick},
      {"LoveButton", "button.rate_us", "About us", &MainButton::OnLoveButtonClick},
      {"FAQButton", "dialog.info", "Help", &MainButton::OnFAQButtonClick},
  };
  float y = -90.0f;
  for (const TrayButton& b : buttons) {
    // Copied so the callback keeps the member pointer itself, as the table is gone once this
    // function returns.
    auto open = b.open;
    UiBuilders::PictureButton(tray, b.name, b.sprite, {0.5f, 1.0f}, {0.0f, y}, {140.0f, 140.0f},
                              [mainButton, open] {
                                if (OtherAudioSources::Instance)
                                  OtherAudioSources::Instance->PlayButtonClick();
                                (mainButton->*open)();
                              });
    GameObject* label = tray->CreateChild(std::string(b.name) + "Label");
    label->transform.anchorMin = label->transform.anchorMax = {0.5f, 1.0f};
    label->transform.anchoredPosition = {0.0f, y - 95.0f};
    label->transform.sizeDelta = {190.0f, 44.0f};
    Text* text = label->AddComponent<Text>();
    Localize(text, b.label);
    text->fontSize = 34;
    text->bold = true;
    text->color = {0.2f, 0.2f, 0.35f, 1.0f};
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    // Buttons land at -90, -290 and -490, each label 95 units lower, so the last label is centred
    // at -585 in a tray 640 high; a fourth entry needs a taller tray.
    y -= 200.0f;
  }
  tray->SetActive(false);
}
