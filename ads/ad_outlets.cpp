/*
 * Sends ad events and store links to the first outlet that is present: a function set on the
 * class, then the app's own component, then a plain fallback, which is a log line or a market link
 * through the URL opener.
 */
#include "ads/ad_outlets.h"

#include "engagement/analytics_script.h"
#include "engine/core/log.h"
#include "platform/platform.h"
#include "platform/url_opener.h"
#include "promo/market_url_helper.h"

namespace tsr::ads {

void AdOutlets::SendEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) {
  if (sendEvent) {
    sendEvent(name, parameter, value);
  } else if (AnalyticsScript* analytics = AnalyticsScript::Instance) {
    analytics->SendEvent(name, parameter, value);
  } else {
    Debug::Log("ad event {} : {} : {} (no analytics)", name, parameter, value);
  }
}

void AdOutlets::OpenMarketUrl(const std::string& marketId, PromotionType type) {
  if (openMarketUrl) {
    openMarketUrl(marketId, type);
    return;
  }
  if (MarketURLHelper* helper = MarketURLHelper::Instance) {
    helper->OpenMarketUrl(marketId, type);
    return;
  }
  // The promotion type is dropped here, only the id goes into the link; without a URL opener
  // nothing opens.
  std::string url = "market://details?id=" + marketId;
  if (UrlOpener* opener = Services().urlOpener) opener->OpenURL(url);
}

void AdOutlets::ResetForTests() {
  sendEvent = nullptr;
  openMarketUrl = nullptr;
}

}  // namespace tsr::ads
