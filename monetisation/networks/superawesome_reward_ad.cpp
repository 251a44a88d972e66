/*
 * Loads and plays the rewarded video through SDK-wide calls, asking the SDK by placement id
 * whether one is ready instead of holding an ad object. Events arrive in OnEvent and go to three
 * handlers, which clear the loading flag and drive the backoff or, on a close, report completion
 * and request the next video. Completion is reported on the closed event alone.
 */
#include "monetisation/networks/superawesome_reward_ad.h"

#include "foundation/tsr_internet.h"
#include "monetisation/ad_ids.h"
#include "monetisation/ad_outlets.h"
#include "monetisation/ad_trace.h"
#include "monetisation/networks/superawesome_manager.h"
#include "platform/platform.h"

namespace tsr::ads::SuperawesomeAds {

namespace {
SuperAwesomeSdk* Sdk() {
  return Services().superAwesome;
}
int32_t Placement() {
  return Manager::PlacementId(Manager::SA_VIDEO_ID());
}
}  // namespace

RewardAd::RewardAd(CompletionCallback onComplete, IncompleteCallback onInComplete)
    : OnComplete(std::move(onComplete)), OnInComplete(std::move(onInComplete)) {
  RequestAd();
  if (SuperAwesomeSdk* sdk = Sdk()) {
    sdk->SetVideoCallback(
        lifetime.Guard([this](int32_t, SuperAwesomeEvent event) { OnEvent(event); }));
    // OnAdClosed treats a close as a completed view, which fits these settings: the viewer gets no
    // close or back button and the video closes at its end.
    sdk->DisableVideoSmallClick();
    sdk->DisableVideoBackButton();
    sdk->DisableVideoCloseButton();
    sdk->EnableVideoCloseAtEnd();
    sdk->DisableVideoParentalGate();
    sdk->DisableVideoTestMode();
  }
}

void RewardAd::RequestAd() {
  // The tests run left to right, so the SDK is not asked about readiness while the device is
  // offline or the network switched off.
  if (!TsrInternet::Status() || !AdIds::superAwesomeEnabled || IsAdReady() || isLoadingInProgress) {
    return;
  }
  SuperAwesomeSdk* sdk = Sdk();
  if (!sdk) return;
  // If this were set after LoadVideo, an answer given inside the call would clear the flag too
  // early and it would then stay set, blocking later requests.
  isLoadingInProgress = true;
  AdTrace::Request("superawesome", "video", std::nullopt, std::nullopt);
  sdk->LoadVideo(Placement());
}

bool RewardAd::IsAdReady() {
  SuperAwesomeSdk* sdk = Sdk();
  return sdk && sdk->HasVideoAdAvailable(Placement());
}

void RewardAd::ShowAd() {
  SuperAwesomeSdk* sdk = Sdk();
  if (!sdk) return;
  AdTrace::Emit("ad_shown", "superawesome", "video");
  sdk->PlayVideo(Placement());
  AdOutlets::SendEvent("sa_ad", "Showing", FullTypeName());
}

void RewardAd::OnEvent(SuperAwesomeEvent event) {
  switch (event) {
    case SuperAwesomeEvent::Loaded:
      OnAdLoaded();
      break;
    case SuperAwesomeEvent::FailedToLoad:
      OnAdFailedToLoad();
      break;
    case SuperAwesomeEvent::Closed:
      OnAdClosed();
      break;
    default:
      break;
  }
}

void RewardAd::OnAdLoaded() {
  isLoadingInProgress = false;
  retry.Reset();
  AdTrace::Emit("ad_loaded", "superawesome", "video");
}

void RewardAd::OnAdFailedToLoad() {
  isLoadingInProgress = false;
  AdTrace::Emit("ad_failed", "superawesome", "video");
  // The retry passes the checks of RequestAd again, so it does nothing if a video has become
  // available or another load has begun in the meantime.
  retry.Schedule([this] { RequestAd(); });
}

void RewardAd::OnAdClosed() {
  AdTrace::Emit("ad_closed", "superawesome", "video");
  // The owner is told before the reload below, which starts once the callback has returned.
  if (OnComplete) OnComplete();
  RequestAd();
}

}  // namespace tsr::ads::SuperawesomeAds
