#pragma once
// Where the ad layer's analytics events and store links leave it. The shell routes both to the
// analytics component and the store-link helper at start-up; a test may route them elsewhere.
// Unrouted, an event only reaches the debug log and a store id opens the Google market link
// through the platform's URL opener. Main thread only.

#include "engine/core/app_scope.h"

#include <functional>
#include <string>

#include "promotion/promotion_type.h"

namespace tsr::ads {

class AdOutlets {
 public:
  using EventSender = std::function<void(const std::string& name, const std::string& parameter,
                                         const std::string& value)>;
  using MarketOpener = std::function<void(const std::string& marketId, PromotionType type)>;

  static void SendEvent(const std::string& name, const std::string& parameter,
                        const std::string& value);
  static void OpenMarketUrl(const std::string& marketId, PromotionType type);

  // What an unrouted event and store link do.
  static void LogEvent(const std::string& name, const std::string& parameter,
                       const std::string& value);
  static void OpenGoogleMarket(const std::string& marketId);

  static inline AppLocal<EventSender> sendEvent;
  static inline AppLocal<MarketOpener> openMarketUrl;
};

}  // namespace tsr::ads
