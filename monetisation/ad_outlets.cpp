/*
 * Sends each ad event or store link to a replaceable function, or to a built-in fallback when none
 * is set. The choice is made at every call, so a route set later applies from the next call on.
 */
#include "monetisation/ad_outlets.h"

#include "engine/core/log.h"
#include "platform/platform.h"
#include "platform/url_opener.h"

namespace tsr::ads {

void AdOutlets::SendEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) {
  if (sendEvent) {
    sendEvent(name, parameter, value);
  } else {
    LogEvent(name, parameter, value);
  }
}

// The promotion type matters only to a set route; the fallback builds its link from the id alone.
void AdOutlets::OpenMarketUrl(const std::string& marketId, PromotionType type) {
  if (openMarketUrl) {
    openMarketUrl(marketId, type);
  } else {
    OpenGoogleMarket(marketId);
  }
}

void AdOutlets::LogEvent(const std::string& name, const std::string& parameter,
                         const std::string& value) {
  Debug::Log("ad event {} : {} : {} (no analytics)", name, parameter, value);
}

void AdOutlets::OpenGoogleMarket(const std::string& marketId) {
  std::string url = "market://details?id=" + marketId;
  // Without a URL opener the link is dropped silently.
  if (UrlOpener* opener = Services().urlOpener) opener->OpenURL(url);
}

}  // namespace tsr::ads
