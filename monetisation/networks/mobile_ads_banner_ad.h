#pragma once
// The banner adapter of the mobile-ads networks: every ShowAd starts a fresh full-width view
// and load at the chosen edge; HideAd destroys the view. Loads nothing until first shown.

#include <memory>

#include "engine/core/liveness.h"
#include "monetisation/ad_types.h"
#include "monetisation/networks/mobile_ads_network.h"

namespace tsr::ads {

class MobileAdsBannerAd : public IBannerAd {
 public:
  void HideAd() override;
  void ShowAd(BannerPos pos) override;
  std::string FullTypeName() const override { return network.typePrefix + ".BannerAd"; }

  // The view of the last ShowAd (destroyed after HideAd), or null.
  MobileAdsBannerView* View() const { return banner.get(); }

 protected:
  MobileAdsBannerAd(const MobileAdsNetwork& network, BannerReadyCallback onBannerReady);

 private:
  void Banner_OnAdLoaded();
  void Banner_OnAdFailed(const std::string& message);

  const MobileAdsNetwork& network;
  BannerReadyCallback onBannerReady;
  std::shared_ptr<MobileAdsBannerView> banner;
  bool visible = false;
  Liveness lifetime;
};

}  // namespace tsr::ads
