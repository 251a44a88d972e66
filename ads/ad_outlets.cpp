#include "ads/ad_outlets.h"

#include "engine/log.h"
#include "platform/platform.h"
#include "platform/url_opener.h"

namespace tsr::ads {

void AdOutlets::SendEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) {
  if (sendEvent) {
    sendEvent(name, parameter, value);
    return;
  }
  Debug::Log("ad event {} : {} : {} (no analytics sender)", name, parameter, value);
}

void AdOutlets::OpenMarketUrl(const std::string& marketId, PromotionType type) {
  if (openMarketUrl) {
    openMarketUrl(marketId, type);
    return;
  }
  std::string url = "market://details?id=" + marketId;
  if (UrlOpener* opener = Services().urlOpener) opener->OpenURL(url);
}

void AdOutlets::ResetForTests() {
  sendEvent = nullptr;
  openMarketUrl = nullptr;
}

}  // namespace tsr::ads
