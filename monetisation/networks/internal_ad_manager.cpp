/*
 * Fills a promo list from a JSON resource and shows a random entry on a panel. LoadData has to run
 * before Show for there to be a picture to pick; Show records the chosen index, which OnClick then
 * uses to find the store id.
 */
#include "monetisation/networks/internal_ad_manager.h"

#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "foundation/app_random.h"
#include "menus/button_animator_handler.h"
#include "monetisation/ad_outlets.h"
#include "platform/settings.h"

void InternalAdManager::LoadData() {
  Debug::Log("loading internal ad");
  std::optional<std::string> text = LoadTextResource(jsonPath);
  // A missing or unreadable list returns before anything is cleared, so entries from an earlier
  // load stay in use.
  if (!text) return;
  std::optional<PromoJsonDatas> datas = PromoJsonDatas::FromJson(*text);
  if (!datas) return;
  promoJsonDatas = std::move(*datas);
  Debug::Log("loading internal ad{}", *text);
  promoData.clear();
  for (const PromoJsonData& entry : promoJsonDatas.promoJsonDatas) {
    // The same text serves as setting name and as fallback: an entry "abc" with no setting of that
    // name keeps "abc" as its store id.
    promoData.push_back({Settings::Get().String(entry.marketUrlPath, entry.marketUrlPath),
                         Assets::Sprite(entry.panelSpritePath)});
  }
}

void InternalAdManager::Show() {
  if (panelObject) panelObject->SetActive(true);
  gameObject()->SetActive(true);
  if (promoData.empty()) {
    // The panel is already active here; the index of -1 makes OnClick ignore taps.
    currentElement = -1;
    return;
  }
  currentElement = AppRandom::Range(0, static_cast<int32_t>(promoData.size()));
  if (panelImage) panelImage->sprite = promoData[static_cast<size_t>(currentElement)].panelSprite;
}

void InternalAdManager::OnClick() {
  if (currentElement < 0 || currentElement >= static_cast<int32_t>(promoData.size())) return;
  // The entries hold store ids: open the store page through the store-link path.
  ButtonAnimatorHandler::ThroughGate(
      [id = promoData[static_cast<size_t>(currentElement)].marketUrl] {
        tsr::ads::AdOutlets::OpenMarketUrl(id, PromotionType::Promo);
      });
}

void InternalAdManager::OnClose() {
  if (panelObject) panelObject->SetActive(false);
  if (onPanelClosed) onPanelClosed();
}
