#pragma once
// The "superawesome" banner: loads a banner at construction (while online and switched on),
// plays it on ShowAd once loaded, and on HideAd closes it and at once starts loading the next.
// A failed load is discarded and retried with a growing delay (RetryBackoff).

#include <memory>

#include "engine/core/liveness.h"
#include "monetisation/ad_types.h"
#include "monetisation/networks/retry_backoff.h"
#include "platform/superawesome.h"

namespace tsr::ads::SuperawesomeAds {

class BannerAd : public IBannerAd {
 public:
  explicit BannerAd(BannerReadyCallback onBannerReady);

  void HideAd() override;
  void ShowAd(BannerPos pos) override;
  std::string FullTypeName() const override { return "tsr.ads.SuperawesomeAds.BannerAd"; }

  bool IsBannerShowing() const { return isBannerShowing; }
  bool IsBannerReady() const { return _isBannerReady; }
  const RetryBackoff& Retry() const { return retry; }

 private:
  void RequestAd();
  void OnEvent(const SuperAwesomeBanner* instance, SuperAwesomeEvent event);
  void Banner_OnAdLoaded();
  bool HasLiveBanner() const { return banner && banner->IsAlive(); }
  // Closes and destroys the held banner's scene object.
  void Discard();

  std::shared_ptr<SuperAwesomeBanner> banner;
  bool isBannerShowing = false;
  bool _isBannerReady = false;
  BannerReadyCallback onBannerReady;
  RetryBackoff retry{"superawesome", "banner"};
  Liveness lifetime;
};

}  // namespace tsr::ads::SuperawesomeAds
