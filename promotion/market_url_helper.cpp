/*
 * Builds store links for the target market and hands them, or plain links, to the platform's URL
 * opener. Both buttons act only in the callback of the parental gate; the store button then goes
 * through the live helper, which reports the visit before it opens the page.
 */
#include "promotion/market_url_helper.h"

#include "engagement/analytics_script.h"
#include "engine/core/log.h"
#include "foundation/app_constants.h"
#include "menus/button_animator_handler.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/url_opener.h"

namespace {

void Open(const std::string& url) {
  if (UrlOpener* opener = Services().urlOpener) {
    opener->OpenURL(url);
  } else {
    Debug::LogWarning("no URL opener installed; {} not opened", url);
  }
}

}  // namespace

void MarketURLHelper::Awake() {
  Instance = this;
}

void MarketURLHelper::OnDestroy() {
  // A newer helper may have taken over the instance; it must stay.
  if (Instance == this) Instance = nullptr;
}

std::string MarketURLHelper::AMAZON_MARKET_PREURL() {
  return Settings::Get().String("amazon_store_url", "http://www.amazon.com/gp/mas/dl/android?p=");
}

void MarketURLHelper::OpenMarketUrl(const std::string& marketUrl, PromotionType type) {
  const MarketInfo market = AppConstants::TARGET_MARKET;
  // None skips only the event; the store page still opens.
  if (type != PromotionType::None) {
    if (AnalyticsScript* analytics = AnalyticsScript::Instance) {
      analytics->SendEvent(std::string("GoingToMarket ") + ToString(type), ToString(market),
                           marketUrl);
    }
  }
  switch (market) {
    case MarketInfo::Amazon:
      Open(AMAZON_MARKET_PREURL() + marketUrl);
      break;
    case MarketInfo::Google:
      Open(GOOGLE_MARKET_PREURL + marketUrl);
      break;
  }
}

void GoToURL::OnClickHandle() {
  CustomButton::OnClickHandle();
  // The callback owns a copy of the link, so it does not need this button to exist when the gate
  // completes.
  ButtonAnimatorHandler::ThroughGate([link = url] { Open(link); });
}

void GoToMarketUrl::OnClickHandle() {
  CustomButton::OnClickHandle();
  ButtonAnimatorHandler::ThroughGate([id = url, kind = type] {
    // Looked up when the gate completes rather than at the tap, since the helper may be gone by
    // then.
    if (MarketURLHelper* helper = MarketURLHelper::Instance) {
      helper->OpenMarketUrl(id, kind);
    } else {
      Debug::LogWarning("no store link helper in the scene; {} not opened", id);
    }
  });
}
