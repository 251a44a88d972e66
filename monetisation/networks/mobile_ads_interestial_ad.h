#pragma once
// The interstitial adapter of the mobile-ads networks: loads one ad at construction and the
// next after each close. A failed load is not retried until the next RequestAd.

#include <memory>

#include "engine/core/liveness.h"
#include "monetisation/ad_types.h"
#include "monetisation/networks/mobile_ads_network.h"

namespace tsr::ads {

class MobileAdsInterestialAd : public IInterestialAd {
 public:
  void ShowAd() override;
  bool IsAdReady() override;
  std::string FullTypeName() const override { return network.typePrefix + ".InterestialAd"; }
  // Starts loading unless the network is off or an ad is loaded or loading.
  void RequestAd();

  bool IsLoadingInProgress() const { return isLoadingInProgress; }

 protected:
  MobileAdsInterestialAd(const MobileAdsNetwork& network, CompletionCallback onComplete);

 private:
  void Interstitial_OnAdClosed();
  void Interstitial_OnAdLoaded();
  void Interstitial_OnAdFailedToLoad(const std::string& message);
  void Unsubscribe();

  const MobileAdsNetwork& network;
  bool isLoadingInProgress = false;
  std::shared_ptr<MobileAdsInterstitial> interstitial;
  CompletionCallback OnComplete;
  // The handlers taken off the previous interstitial. Kept until the next swap: the closed
  // handler is still running when it asks for the next ad.
  std::shared_ptr<MobileAdsInterstitial> retired;
  std::function<void()> retiredClosed, retiredLoaded;
  std::function<void(const std::string&)> retiredFailed;
  Liveness lifetime;
};

}  // namespace tsr::ads
