#pragma once
// The round promo: a round icon that shows the promoted apps in turn, one every
// ROUND_PROMO_DELAY seconds with a sparkle, and a panel of the shown app's splash pictures
// whose store link sits behind the parental gate. An empty rotation list shows nothing.
// Main thread.

#include "engine/core/app_scope.h"
#include "promotion/round_promo_info.h"
#include "ui/slide_popup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RoundPromoSparkle;

class RoundPromoPanel : public SlidePopup {
 public:
  static inline AppInstance<RoundPromoPanel> Instance;

  Image* roundPromoImage = nullptr;
  Image* mainImage = nullptr;
  std::vector<RoundPromoInfo> allPromoData;
  // The promo the icon shows now.
  std::optional<RoundPromoInfo> chosenPromo;
  // The store id fixed when the panel opened.
  std::string url;
  // Index of the next promo to show.
  int32_t currentElement = 0;
  RoundPromoSparkle* sparkleGO = nullptr;
  // The control that shows the next splash picture; shown only when there is more than one.
  GameObject* nextPicture = nullptr;

  // Opens the panel on a random splash picture of the promo the icon shows.
  void ShowPromo();
  // The next splash picture of the promo, the first after the last.
  void ScrollPromo();
  // Asks the parental gate, then opens the store.
  void OnClickHandle();
  void CloseThePanel();
  void ChangeThePromoData();
  void SparkleEffect();

 protected:
  void Awake() override;
  void Start() override;
  // Keeps the icon to the home screen: hidden while the player is open or cross-promotion is
  // switched off.
  void Update() override;
  void OnDestroy() override;
};
