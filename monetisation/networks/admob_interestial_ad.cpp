/*
 * Hands the shared mobile-ads interstitial code the "admob" settings and the completion callback.
 */
#include "monetisation/networks/admob_interestial_ad.h"

#include "monetisation/networks/admob_manager.h"

namespace tsr::ads::admob {

InterestialAd::InterestialAd(CompletionCallback onComplete)
    : MobileAdsInterestialAd(Network(), std::move(onComplete)) {}

}  // namespace tsr::ads::admob
