#pragma once
// The "readadex" interstitial adapter (see MobileAdsInterestialAd); starts loading at
// construction.

#include "monetisation/networks/mobile_ads_interestial_ad.h"

namespace tsr::ads::readadex {

class InterestialAd : public MobileAdsInterestialAd {
 public:
  explicit InterestialAd(CompletionCallback onComplete);
};

}  // namespace tsr::ads::readadex
