/*
 * Hands the shared mobile-ads interstitial code the "adex" settings and the completion callback.
 */
#include "monetisation/networks/adex_interestial_ad.h"

#include "monetisation/networks/adex_manager.h"

namespace tsr::ads::adex {

InterestialAd::InterestialAd(CompletionCallback onComplete)
    : MobileAdsInterestialAd(Network(), std::move(onComplete)) {}

}  // namespace tsr::ads::adex
