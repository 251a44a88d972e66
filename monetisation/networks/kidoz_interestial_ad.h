#pragma once
// The "kidoz" interstitial. Its switch is read at every RequestAd; no internet test. A failed
// load is retried with a growing delay (RetryBackoff).

#include "engine/core/liveness.h"
#include "monetisation/ad_types.h"
#include "monetisation/networks/retry_backoff.h"

namespace tsr::ads::KidozAds {

class InterestialAd : public IInterestialAd {
 public:
  explicit InterestialAd(CompletionCallback onComplete);
  InterestialAd(const InterestialAd&) = delete;
  InterestialAd& operator=(const InterestialAd&) = delete;

  void ShowAd() override;
  bool IsAdReady() override { return isAdReady; }
  std::string FullTypeName() const override { return "tsr.ads.KidozAds.InterestialAd"; }
  void RequestAd();

  bool IsLoadingInProgress() const { return isLoadingInProgress; }
  const RetryBackoff& Retry() const { return retry; }

 private:
  void Interstitial_OnAdLoaded(const std::string& text);
  void Interstitial_OnAdClosed(const std::string& text);
  void Interstitial_OnAdFailedToLoad(const std::string& text);

  bool isAdReady = false;
  bool isLoadingInProgress = false;
  CompletionCallback OnComplete;
  RetryBackoff retry{"kidoz", "interstitial"};
  Liveness lifetime;
};

}  // namespace tsr::ads::KidozAds
