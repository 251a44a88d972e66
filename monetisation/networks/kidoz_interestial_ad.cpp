/*
 * Keeps one Kidoz interstitial loaded and reports when it has been closed. Construction subscribes
 * to the SDK's events and makes the first request; from then on the events drive the cycle. A load
 * makes the ad ready, a close completes it and requests the next, and a failure schedules another
 * request. The two flags for ready and loading keep requests from overlapping.
 */
#include "monetisation/networks/kidoz_interestial_ad.h"

#include "engine/core/log.h"
#include "monetisation/ad_ids.h"
#include "monetisation/ad_outlets.h"
#include "monetisation/ad_trace.h"
#include "platform/kidoz.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace tsr::ads::KidozAds {

InterestialAd::InterestialAd(CompletionCallback onComplete) {
  Debug::Log("Kidoz Inter");
  if (KidozSdk* sdk = Services().kidoz) {
    const Settings& settings = Settings::Get();
    sdk->Initialize(settings.String("kidoz_publisher_id"), settings.String("kidoz_security_token"));
    // Every adapter subscribes (a list may name "kidoz" twice). The handlers stay with the SDK,
    // which may outlive the adapter; once it is gone they do nothing.
    using Handler = Delegate<const std::string&>;
    sdk->onInterstitialReady.Subscribe(Handler::Function(
        lifetime.Guard([this](const std::string& text) { Interstitial_OnAdLoaded(text); }), this));
    sdk->onInterstitialClosed.Subscribe(Handler::Function(
        lifetime.Guard([this](const std::string& text) { Interstitial_OnAdClosed(text); }), this));
    sdk->onInterstitialLoadFailed.Subscribe(Handler::Function(
        lifetime.Guard([this](const std::string& text) { Interstitial_OnAdFailedToLoad(text); }),
        this));
  }
  // Stored before the first request, so the callback is in place for whatever the SDK answers
  // inside it.
  OnComplete = std::move(onComplete);
  RequestAd();
}

void InterestialAd::RequestAd() {
  // Both the close handler and the retry timer come through here, so a request made while an ad is
  // loaded or loading is dropped. With the switch off nothing is loaded or scheduled.
  if (!AdIds::kidozEnabled() || isAdReady || isLoadingInProgress) return;
  KidozSdk* sdk = Services().kidoz;
  if (!sdk) return;
  // Set before the load: an SDK may answer inside the call.
  isLoadingInProgress = true;
  AdTrace::Request("kidoz", "interstitial", std::nullopt, std::nullopt);
  sdk->LoadInterstitial(false);
}

void InterestialAd::ShowAd() {
  Debug::Log("##Showing Kidoz interstitial ad");
  KidozSdk* sdk = Services().kidoz;
  if (!sdk) return;
  AdTrace::Emit("ad_shown", "kidoz", "interstitial");
  sdk->ShowInterstitial();
  AdOutlets::SendEvent("read_ad", "Showing", FullTypeName());
}

void InterestialAd::Interstitial_OnAdLoaded(const std::string&) {
  isAdReady = true;
  isLoadingInProgress = false;
  // A success ends the run of failures, so the next failure starts again from the backoff's
  // initial state.
  retry.Reset();
  AdTrace::Emit("ad_loaded", "kidoz", "interstitial");
}

void InterestialAd::Interstitial_OnAdClosed(const std::string&) {
  // Cleared before OnComplete, so a caller that asks for another ad from inside the callback does
  // not find this used one ready. RequestAd below also needs it false to get past its test.
  isAdReady = false;
  AdTrace::Emit("ad_closed", "kidoz", "interstitial");
  if (OnComplete) OnComplete();
  RequestAd();
}

void InterestialAd::Interstitial_OnAdFailedToLoad(const std::string& text) {
  Debug::Log("Kidoz Inter Failed to load");
  isAdReady = false;
  // Has to be cleared before the retry runs, or RequestAd would take the failed load as still in
  // progress and return.
  isLoadingInProgress = false;
  AdTrace::Emit("ad_failed", "kidoz", "interstitial", {{"message", text}});
  retry.Schedule([this] { RequestAd(); });
}

}  // namespace tsr::ads::KidozAds
