/*
 * Binds the shared mobile-ads banner code to the "adex" settings that Network() returns.
 */
#include "monetisation/networks/adex_banner_ad.h"

#include "monetisation/networks/adex_manager.h"

namespace tsr::ads::adex {

BannerAd::BannerAd(BannerReadyCallback onBannerReady)
    : MobileAdsBannerAd(Network(), std::move(onBannerReady)) {}

}  // namespace tsr::ads::adex
