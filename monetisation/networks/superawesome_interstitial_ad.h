#pragma once
// The "superawesome" interstitial. The SDK's interstitial callback is app-wide: the adapter
// constructed last receives every event. Loads only while online and switched on; a failed load
// is retried with a growing delay (RetryBackoff).

#include "engine/core/liveness.h"
#include "monetisation/ad_types.h"
#include "monetisation/networks/retry_backoff.h"
#include "platform/superawesome.h"

namespace tsr::ads::SuperawesomeAds {

class InterstitialAd : public IInterestialAd {
 public:
  explicit InterstitialAd(CompletionCallback onComplete);

  void ShowAd() override;
  bool IsAdReady() override;
  std::string FullTypeName() const override { return "tsr.ads.SuperawesomeAds.InterstitialAd"; }
  void RequestAd();

  bool IsLoadingInProgress() const { return isLoadingInProgress; }
  const RetryBackoff& Retry() const { return retry; }

 private:
  void OnEvent(SuperAwesomeEvent event);

  bool isLoadingInProgress = false;
  CompletionCallback OnComplete;
  RetryBackoff retry{"superawesome", "interstitial"};
  Liveness lifetime;
};

}  // namespace tsr::ads::SuperawesomeAds
