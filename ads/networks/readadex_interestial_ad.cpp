/*
 * Constructs the shared mobile-ads interstitial for the readadex network, handing over the
 * completion callback.
 */
#include "ads/networks/readadex_interestial_ad.h"

#include "ads/networks/readadex_manager.h"

namespace tsr::ads::readadex {

InterestialAd::InterestialAd(CompletionCallback onComplete)
    : MobileAdsInterestialAd(Network(), std::move(onComplete)) {}

}  // namespace tsr::ads::readadex
