#pragma once
// The "adex" banner adapter (see MobileAdsBannerAd).

#include "monetisation/networks/mobile_ads_banner_ad.h"

namespace tsr::ads::adex {

class BannerAd : public MobileAdsBannerAd {
 public:
  explicit BannerAd(BannerReadyCallback onBannerReady);
};

}  // namespace tsr::ads::adex
