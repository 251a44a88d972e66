#pragma once
// A mobile-ads SDK of our own for the desktop program. Loads answer after the network's
// delay with its fill rate (SandboxAdContext); a loaded banner shows as a strip at its edge, a
// shown interstitial covers the screen with a labelled test ad. The network behind an ad unit
// is told by its form: "ca-app-pub-" admob, "ca-mb-app-pub-" adex, "/" readadex.

#include <memory>
#include <string>

#include "platform/desktop/sandbox_ad_context.h"
#include "platform/mobile_ads.h"

class SandboxMobileAds : public MobileAdsSdk {
 public:
  explicit SandboxMobileAds(SandboxAdContext& context) : context(context) {}

  void Initialize(const std::string& appId) override;
  std::shared_ptr<MobileAdsBannerView> CreateBannerView(const std::string& adUnitId,
                                                        MobileAdsBannerSize size,
                                                        MobileAdsPosition position) override;
  std::shared_ptr<MobileAdsInterstitial> CreateInterstitial(const std::string& adUnitId) override;

  static std::string NetworkOf(const std::string& adUnitId);

 private:
  SandboxAdContext& context;
};
