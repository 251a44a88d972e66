/*
 * Rotates the promoted apps through the icon and shows the current one in a popup panel. Start
 * sets up a repeating timer whose ChangeThePromoData copies the next entry into chosenPromo;
 * ShowPromo, ScrollPromo and the icon all work from that copy. Update separately decides whether
 * the icon is visible at all.
 */
#include "promotion/round_promo_panel.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "foundation/app_constants.h"
#include "foundation/app_random.h"
#include "foundation/songs_constants.h"
#include "menus/button_animator_handler.h"
#include "playback/media_player_ui.h"
#include "promotion/market_url_helper.h"
#include "promotion/round_promo_sparkle.h"

void RoundPromoPanel::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void RoundPromoPanel::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RoundPromoPanel::Start() {
  // A sparkle set in the scene wins; otherwise it is looked up below the icon, inactive objects
  // included.
  if (!sparkleGO && roundPromoImage)
    sparkleGO = roundPromoImage->gameObject()->GetComponentInChildren<RoundPromoSparkle>(true);
  // Nothing to promote: Update keeps the icon hidden.
  if (allPromoData.empty()) return;
  // Set before the timer first fires, so that ShowPromo already has a promo to open.
  chosenPromo = allPromoData.front();
  // The timer callback holds a weak reference, so a call after the panel is gone does nothing.
  WeakRef<RoundPromoPanel> self(this);
  InvokeRepeating("ChangeThePromoData", 0.0, AppConstants::ROUND_PROMO_DELAY, [self] {
    if (RoundPromoPanel* panel = self.Get()) panel->ChangeThePromoData();
  });
}

void RoundPromoPanel::Update() {
  if (!roundPromoImage) return;
  // The icon's parent is switched when there is one, so whatever else sits under it hides along
  // with the picture.
  GameObject* icon = roundPromoImage->gameObject()->Parent();
  if (!icon) icon = roundPromoImage->gameObject();
  bool wanted =
      !allPromoData.empty() && !SongsActivity::Constants::DISABLE_ADS && !MediaPlayerUI::IsOpen();
  // Update runs every frame, so SetActive is called only on a real change.
  if (icon->ActiveSelf() != wanted) icon->SetActive(wanted);
}

void RoundPromoPanel::ChangeThePromoData() {
  if (allPromoData.empty()) return;
  if (currentElement < 0 || static_cast<size_t>(currentElement) >= allPromoData.size())
    currentElement = 0;
  chosenPromo = allPromoData[static_cast<size_t>(currentElement)];
  if (roundPromoImage) roundPromoImage->sprite = chosenPromo->iconSprite;
  SparkleEffect();
  // Steps to the next entry and wraps at the end: with three promos, 0 goes to 1, 1 to 2, and 2
  // back to 0.
  currentElement =
      static_cast<size_t>(currentElement) + 1 < allPromoData.size() ? currentElement + 1 : 0;
}

void RoundPromoPanel::SparkleEffect() {
  if (!sparkleGO || !roundPromoImage) return;
  if (!roundPromoImage->gameObject()->ActiveSelf()) return;
  // The sparkle follows the picture: no sparkle over an icon whose image is switched off.
  if (!roundPromoImage->enabled()) {
    sparkleGO->DisableSparkle();
  } else {
    sparkleGO->EnableSparkle();
  }
}

void RoundPromoPanel::ShowPromo() {
  if (!chosenPromo) return;
  const std::vector<Sprite>& splashes = chosenPromo->splashImage;
  if (!splashes.empty() && mainImage) {
    int32_t pick = AppRandom::Range(0, static_cast<int32_t>(splashes.size()));
    mainImage->sprite = splashes[static_cast<size_t>(pick)];
  }
  // Copied here so that the timer, which may move chosenPromo on while the panel is open, does not
  // change the store page behind it.
  url = chosenPromo->marketId;
  if (nextPicture) nextPicture->SetActive(splashes.size() > 1);
  Open();
}

void RoundPromoPanel::ScrollPromo() {
  if (!chosenPromo || !mainImage) return;
  const std::vector<Sprite>& splashes = chosenPromo->splashImage;
  for (size_t i = 0; i < splashes.size(); ++i) {
    if (splashes[i] == mainImage->sprite) {
      // With three pictures, index 2 gives (2 + 1) % 3 = 0, the first again. A picture that is not
      // in the list leaves the panel unchanged.
      mainImage->sprite = splashes[(i + 1) % splashes.size()];
      return;
    }
  }
}

void RoundPromoPanel::OnClickHandle() {
  WeakRef<RoundPromoPanel> self(this);
  // The gate answers later, so the panel is looked up again then; an abandoned gate opens nothing.
  ButtonAnimatorHandler::OpenGate([self](bool completed) {
    RoundPromoPanel* panel = self.Get();
    if (!completed || !panel) return;
    if (panel->url.empty()) {
      Debug::LogWarning("the round promo has no store id");
      return;
    }
    if (MarketURLHelper::Instance)
      MarketURLHelper::Instance->OpenMarketUrl(panel->url, PromotionType::Promo);
  });
}

void RoundPromoPanel::CloseThePanel() {
  Close(false);
}
