/*
 * Binds the shared mobile-ads banner adapter to the readadex settings and passes the ready
 * callback through.
 */
#include "monetisation/networks/readadex_banner_ad.h"

#include "monetisation/networks/readadex_manager.h"

namespace tsr::ads::readadex {

BannerAd::BannerAd(BannerReadyCallback onBannerReady)
    : MobileAdsBannerAd(Network(), std::move(onBannerReady)) {}

}  // namespace tsr::ads::readadex
