#pragma once
// Shows a full-screen interstitial on request and tells the caller when it is over. Owns one
// adapter per network of the remote interstitial list (all loading from the start) and the
// rewarded adapters of the reward list. Online, the first ready adapter in list order is shown;
// offline only the in-house one. SHOW / HIDE go out around each ad. Starts on first use.
// Main thread.

#include "engine/core/app_scope.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "monetisation/ad_types.h"

namespace tsr::ads {

class InterestialService {
 public:
  using Handler = Delegate<INTERESTIALTYPE>;

  // Shows an interstitial if one is ready, else calls `onComplete` at once. `onComplete`
  // (which may be empty) is called exactly once per request: after the ad has closed, or at
  // once when none is shown, including while another ad is still on screen.
  static void ShowAdIfApplicable(CompletionCallback onComplete);
  // Plain add / remove; no call at subscription.
  static void SubscribeInterestialStatusChange(Handler handler);
  static void UnsubscribeInterestialStatusChange(const Handler& handler);

  // The adapters, in list order (starts the service).
  static const std::vector<std::unique_ptr<IInterestialAd>>& InterestialAds();
  static const std::vector<std::unique_ptr<IRewardVideoAd>>& RewardAds();
  // Whether an ad is on screen and its close has not come yet.
  static bool IsShowing() { return adInProgress; }

 private:
  static void EnsureStarted();
  static bool IsInterestialReady();
  static void ShowInterestial(CompletionCallback onComplete);
  static void OnComplete();
  static void OnInComplete();
  static void EndAd(CompletionCallback callback);
  static void AfterAdComplete();
  static void Broadcast(INTERESTIALTYPE type);

  static inline AppLocal<std::vector<std::unique_ptr<IInterestialAd>>> interestialAds;
  static inline AppLocal<std::vector<std::unique_ptr<IRewardVideoAd>>> rewardAds;
  static inline AppLocal<CompletionCallback> _OnComplete;
  static inline AppLocal<CompletionCallback> _OnInComplete;
  static inline AppLocal<Event<INTERESTIALTYPE>> interestialStatusChange;
  static inline AppLocal<bool> adInProgress{false};
  // Bumped by every ad shown and every close, so a close can tell whether its callback
  // started the next ad.
  static inline AppLocal<uint64_t> adGeneration{0};
  static inline AppLocal<bool> started{false};
};

}  // namespace tsr::ads
