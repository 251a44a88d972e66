#pragma once
// The ad-unit ids of the "adex" network, read from remote settings on first use (its
// network's first banner show or interstitial request). The first read does not initialise the SDK.

#include "engine/core/app_scope.h"

#include <string>

#include "monetisation/networks/mobile_ads_network.h"

namespace tsr::ads::adex {

class Manager {
 public:
  static const std::string& BANNERID();
  static const std::string& INTERESTIALID();
  // This network has no rewarded unit.
  static const std::string& REWARDID();

 private:
  static void EnsureInitialized();

  static inline AppLocal<bool> initialized{false};
  static inline AppLocal<std::string> bannerId;
  static inline AppLocal<std::string> interestialId;
  static inline AppLocal<std::string> rewardId;
};

// What sets "adex" apart from the other mobile-ads networks.
const MobileAdsNetwork& Network();

}  // namespace tsr::ads::adex
