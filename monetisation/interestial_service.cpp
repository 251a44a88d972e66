#include "monetisation/interestial_service.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/tsr_internet.h"
#include "monetisation/ad_network_factory_service.h"
#include "monetisation/networks/internal_interstitial_ad.h"
#include "monetisation/remote_service.h"

namespace tsr::ads {

void InterestialService::EnsureStarted() {
  if (started) return;
  started = true;
  Debug::Log("###### INTERSTIAIL SERVICE :");
  std::string list = RemoteService::INTERESTIAL_NETWORKS_KEY();
  Debug::Log("interstitial remote service{}", list);
  interestialAds = AdNetworkFactoryService::GetInterestialAds(list, [] { OnComplete(); });
  rewardAds = AdNetworkFactoryService::GetRewardAds(
      RemoteService::REWARD_NETWORKS_KEY(), [] { OnComplete(); }, [] { OnInComplete(); });
  Debug::Log("###### INTERSTIAIL 1 :- ");
  Debug::Log("###### INTERSTIAIL 2 :- ");
}

const std::vector<std::unique_ptr<IInterestialAd>>& InterestialService::InterestialAds() {
  EnsureStarted();
  return interestialAds;
}

const std::vector<std::unique_ptr<IRewardVideoAd>>& InterestialService::RewardAds() {
  EnsureStarted();
  return rewardAds;
}

void InterestialService::SubscribeInterestialStatusChange(Handler handler) {
  EnsureStarted();
  interestialStatusChange->Subscribe(std::move(handler));
}

void InterestialService::UnsubscribeInterestialStatusChange(const Handler& handler) {
  EnsureStarted();
  interestialStatusChange->Unsubscribe(handler);
}

bool InterestialService::IsInterestialReady() {
  for (const auto& ad : interestialAds) {
    if (ad->IsAdReady()) return true;
  }
  return false;
}

void InterestialService::ShowAdIfApplicable(CompletionCallback onComplete) {
  EnsureStarted();
  if (adInProgress) {
    // One ad at a time: a second caller would otherwise replace the first one's callback.
    Debug::Log("interstitial already showing; going on without one");
    Trace::Emit("interstitial_skipped", {{"reason", "showing"}});
    if (onComplete) onComplete();
    return;
  }
  if (IsInterestialReady()) {
    ShowInterestial(std::move(onComplete));
    return;
  }
  Trace::Emit("interstitial_skipped", {{"reason", "none_ready"}});
  if (onComplete) onComplete();
}

void InterestialService::ShowInterestial(CompletionCallback onComplete) {
  _OnComplete = onComplete;
  IInterestialAd* chosen = nullptr;
  bool online = TsrInternet::Status();
  if (online) {
    for (const auto& ad : interestialAds) {
      bool ready = ad->IsAdReady();
      Debug::Log("{}={}", ad->FullTypeName(), ready ? "True" : "False");
      if (ready) {
        chosen = ad.get();
        break;
      }
    }
  } else {
    for (const auto& ad : interestialAds) {
      if (dynamic_cast<InternalAds::InterstitialAd*>(ad.get())) {
        chosen = ad.get();
        break;
      }
    }
  }
  if (!chosen) {
    _OnComplete = nullptr;
    Trace::Emit("interstitial_skipped", {{"reason", online ? "none_ready" : "offline"}});
    if (onComplete) onComplete();
    return;
  }
  adInProgress = true;
  ++*adGeneration;
  Trace::Emit("interstitial_chosen", {{"adapter", chosen->FullTypeName()}, {"online", online}});
  if (online) Broadcast(INTERESTIALTYPE::SHOW);
  chosen->ShowAd();
}

void InterestialService::OnComplete() {
  Debug::Log("OnComplete2");
  EndAd(std::move(*_OnComplete));
}

void InterestialService::OnInComplete() {
  EndAd(std::move(*_OnInComplete));
}

// The service is idle again before the caller hears of the close, so a caller that asks for
// the next ad from inside its callback is served. HIDE goes out after the callback unless that
// callback started another ad, which then owns the screen until its own close.
void InterestialService::EndAd(CompletionCallback callback) {
  if (!adInProgress) {
    // Another adapter of the same SDK hearing the same close (a network listed twice).
    Debug::Log("an ad close with no ad on screen; ignored");
    return;
  }
  uint64_t ad = ++*adGeneration;
  _OnComplete = nullptr;
  _OnInComplete = nullptr;
  adInProgress = false;
  if (callback) callback();
  if (adGeneration == ad) AfterAdComplete();
}

void InterestialService::AfterAdComplete() {
  _OnComplete = nullptr;
  _OnInComplete = nullptr;
  adInProgress = false;
  Broadcast(INTERESTIALTYPE::HIDE);
}

void InterestialService::Broadcast(INTERESTIALTYPE type) {
  Trace::Emit("interstitial_status", {{"status", ToString(type)}});
  interestialStatusChange->Invoke(type);
}

}  // namespace tsr::ads
