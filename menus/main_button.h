#pragma once
// The buttons around the catalogue on the home screen: exit, rate-us (while the offer
// applies), options (opens the tray) and more apps. Shows and hides them as the app moves
// between the home screen and the player, and holds the click handlers of the buttons that
// open panels. Lives on the persistent canvas; the last one created is Instance. Main thread.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

class Animator;

class MainButton : public Component {
 public:
  // Each button's animation controller; its object is the button.
  Animator* exitButton = nullptr;
  Animator* rateUs = nullptr;
  Animator* options = nullptr;
  // Hidden until the more-apps catalogue has loaded apps to show.
  GameObject* MoreAppsButton = nullptr;
  bool moreAppsLoaded = false;
  static inline AppInstance<MainButton> Instance;
  // The rate-us button is wanted.
  bool showRateus = false;

  // Shows a button with its entry animation (replayed even when visible), or hides it.
  void ToggleButton(Animator* anim, bool shouldShow);
  // Sets up the home screen's buttons: every load of the main scene, and the player closing.
  void OnMainSceneLoad();
  // Hides every home-screen button (a video starts).
  void HideAllButtons();
  // Once the catalogue has loaded, unless cross-promotion is switched off.
  void ShowMoreAppsButton();
  void HideRoundPromo();
  void ShowRateUs(bool shouldShow);
  // Hides the rate-us button if it is wanted, keeping showRateus.
  void HideRateUs();
  void HideOptionsPanel();

  // Shows or hides the rate-us button for good until changed again (traced).
  static void ShowRateUsButton(bool shown);

  // What the home screen tells the parts above the menus; the app subscribes.
  static inline AppLocal<Event<>> catalogueShown;   // the home screen is back
  static inline AppLocal<Event<>> catalogueHidden;  // the player covers it
  static inline AppLocal<Event<>> backPressed;      // the on-screen back button
  static inline AppLocal<Event<>> moreAppsWanted;   // the more-apps button
  static inline AppLocal<Event<>> ratingWanted;     // the rate-us button, after the gate

  // Click handlers.
  void OnBackButtonClick();
  void OnSettingsButtonClick();
  void OnLoveButtonClick();
  void OnFAQButtonClick();
  void OnMoreAppsButtonClick();
  void OnRateUsButtonClick();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
