/*
 * Constructs the shared mobile-ads interstitial for the adex network, handing over the completion
 * callback.
 */
#include "ads/networks/adex_interestial_ad.h"

#include "ads/networks/adex_manager.h"

namespace tsr::ads::adex {

InterestialAd::InterestialAd(CompletionCallback onComplete)
    : MobileAdsInterestialAd(Network(), std::move(onComplete)) {}

}  // namespace tsr::ads::adex
