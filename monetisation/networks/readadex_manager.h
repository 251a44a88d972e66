#pragma once
// The ad-unit ids of the "readadex" network, read from remote settings on first use (its
// network's first banner show or interstitial request). The first read does not initialise the SDK.

#include "engine/core/app_scope.h"

#include <string>

#include "monetisation/networks/mobile_ads_network.h"

namespace tsr::ads::readadex {

class Manager {
 public:
  static const std::string& BANNERID();
  static const std::string& INTERESTIALID();

 private:
  static void EnsureInitialized();

  static inline AppLocal<bool> initialized{false};
  static inline AppLocal<std::string> bannerId;
  static inline AppLocal<std::string> interestialId;
};

// What sets "readadex" apart from the other mobile-ads networks.
const MobileAdsNetwork& Network();

}  // namespace tsr::ads::readadex
