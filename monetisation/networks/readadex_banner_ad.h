#pragma once
// The "readadex" banner adapter (see MobileAdsBannerAd).

#include "monetisation/networks/mobile_ads_banner_ad.h"

namespace tsr::ads::readadex {

class BannerAd : public MobileAdsBannerAd {
 public:
  explicit BannerAd(BannerReadyCallback onBannerReady);
};

}  // namespace tsr::ads::readadex
