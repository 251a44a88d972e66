#pragma once
// The "admob" interstitial adapter (see MobileAdsInterestialAd); starts loading at
// construction.

#include "monetisation/networks/mobile_ads_interestial_ad.h"

namespace tsr::ads::admob {

class InterestialAd : public MobileAdsInterestialAd {
 public:
  explicit InterestialAd(CompletionCallback onComplete);
};

}  // namespace tsr::ads::admob
