/*
 * Constructs the shared mobile-ads interstitial for the admob network, handing over the completion
 * callback.
 */
#include "ads/networks/admob_interestial_ad.h"

#include "ads/networks/admob_manager.h"

namespace tsr::ads::admob {

InterestialAd::InterestialAd(CompletionCallback onComplete)
    : MobileAdsInterestialAd(Network(), std::move(onComplete)) {}

}  // namespace tsr::ads::admob
