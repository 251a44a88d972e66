#pragma once
// The ad-unit ids of the "admob" network, read from remote settings on first use (its
// network's first banner show or interstitial request). The first read initialises the
// mobile-ads SDK with the app id.

#include "engine/core/app_scope.h"

#include <string>

#include "monetisation/networks/mobile_ads_network.h"

namespace tsr::ads::admob {

class Manager {
 public:
  static const std::string& BANNERID();
  static const std::string& INTERESTIALID();
  // This network has no rewarded unit.
  static const std::string& REWARDID();
  // The mobile-ads app id; the SDK is initialised with it when the ids are first read.
  static const std::string& ADMOB_ID();

 private:
  static void EnsureInitialized();

  static inline AppLocal<bool> initialized{false};
  static inline AppLocal<std::string> bannerId;
  static inline AppLocal<std::string> interestialId;
  static inline AppLocal<std::string> rewardId;
  static inline AppLocal<std::string> admobId;
};

// What sets "admob" apart from the other mobile-ads networks.
const MobileAdsNetwork& Network();

}  // namespace tsr::ads::admob
