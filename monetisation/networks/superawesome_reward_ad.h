#pragma once
// The "superawesome" rewarded video: full screen, without close or back button, closing itself
// at the end. The SDK's video callback is app-wide: the adapter constructed last receives every
// event. Loads only while online and switched on; a failed load is retried with a growing
// delay (RetryBackoff).

#include "engine/core/liveness.h"
#include "monetisation/ad_types.h"
#include "monetisation/networks/retry_backoff.h"
#include "platform/superawesome.h"

namespace tsr::ads::SuperawesomeAds {

class RewardAd : public IRewardVideoAd {
 public:
  RewardAd(CompletionCallback onComplete, IncompleteCallback onInComplete);

  void ShowAd() override;
  bool IsAdReady() override;
  std::string FullTypeName() const override { return "tsr.ads.SuperawesomeAds.RewardAd"; }
  void RequestAd();

  bool IsLoadingInProgress() const { return isLoadingInProgress; }

 private:
  void OnEvent(SuperAwesomeEvent event);
  void OnAdClosed();
  void OnAdFailedToLoad();
  void OnAdLoaded();

  CompletionCallback OnComplete;
  // Stored for the caller; the adapter never calls it.
  IncompleteCallback OnInComplete;
  bool isLoadingInProgress = false;
  RetryBackoff retry{"superawesome", "video"};
  Liveness lifetime;
};

}  // namespace tsr::ads::SuperawesomeAds
