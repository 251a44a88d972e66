/*
 * Binds the shared mobile-ads banner code to the "admob" settings that Network() returns.
 */
#include "monetisation/networks/admob_banner_ad.h"

#include "monetisation/networks/admob_manager.h"

namespace tsr::ads::admob {

BannerAd::BannerAd(BannerReadyCallback onBannerReady)
    : MobileAdsBannerAd(Network(), std::move(onBannerReady)) {}

}  // namespace tsr::ads::admob
