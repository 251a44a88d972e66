#pragma once
// The "admob" banner adapter (see MobileAdsBannerAd).

#include "monetisation/networks/mobile_ads_banner_ad.h"

namespace tsr::ads::admob {

class BannerAd : public MobileAdsBannerAd {
 public:
  explicit BannerAd(BannerReadyCallback onBannerReady);
};

}  // namespace tsr::ads::admob
