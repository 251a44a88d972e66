/*
 * Binds the shared mobile-ads interstitial adapter to the readadex settings and passes the
 * completion callback through.
 */
#include "monetisation/networks/readadex_interestial_ad.h"

#include "monetisation/networks/readadex_manager.h"

namespace tsr::ads::readadex {

InterestialAd::InterestialAd(CompletionCallback onComplete)
    : MobileAdsInterestialAd(Network(), std::move(onComplete)) {}

}  // namespace tsr::ads::readadex
