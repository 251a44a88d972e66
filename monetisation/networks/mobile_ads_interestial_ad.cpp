/*
 * Keeps one interstitial loaded ahead of its showing. A request creates an SDK ad object, attaches
 * three handlers to it and starts the load; loaded and failed answers clear the loading flag,
 * while a close reports completion and requests the next ad. Ads are not reused: each new request
 * retires the object held before it.
 */
#include "monetisation/networks/mobile_ads_interestial_ad.h"

#include "engine/core/log.h"
#include "monetisation/ad_trace.h"
#include "platform/platform.h"

#include <utility>

namespace tsr::ads {

// The network settings are held by reference, so they must outlive the adapter.
MobileAdsInterestialAd::MobileAdsInterestialAd(const MobileAdsNetwork& network,
                                               CompletionCallback onComplete)
    : network(network), OnComplete(std::move(onComplete)) {
  RequestAd();
}

void MobileAdsInterestialAd::RequestAd() {
  if (!network.IsEnabled()) return;
  // A held ad that is neither loaded nor loading falls through and is replaced below.
  if ((interstitial && interstitial->IsLoaded()) || isLoadingInProgress) return;
  if (interstitial) {
    Unsubscribe();
    interstitial->Destroy();
    // The assignment releases the ad retired one swap earlier. This one stays allocated, because
    // the request may come from its own closed handler.
    retired = std::move(interstitial);
  }
  MobileAdsSdk* sdk = Services().mobileAds;
  if (!sdk) return;
  interstitial = sdk->CreateInterstitial(network.interstitialId());
  if (!interstitial) return;
  interstitial->onAdClosed = lifetime.Guard([this] { Interstitial_OnAdClosed(); });
  interstitial->onAdLoaded = lifetime.Guard([this] { Interstitial_OnAdLoaded(); });
  interstitial->onAdFailedToLoad = lifetime.Guard(
      [this](const std::string& message) { Interstitial_OnAdFailedToLoad(message); });
  // Set before the load: an SDK may answer inside LoadAd.
  isLoadingInProgress = true;
  interstitial->LoadAd(network.BuildRequest("interstitial"));
}

bool MobileAdsInterestialAd::IsAdReady() {
  return interstitial && interstitial->IsLoaded();
}

void MobileAdsInterestialAd::ShowAd() {
  if (!network.interShowingLine.empty()) Debug::Log("{}", network.interShowingLine);
  if (!interstitial) return;
  AdTrace::Emit("ad_shown", network.name, "interstitial");
  interstitial->Show();
}

void MobileAdsInterestialAd::Interstitial_OnAdClosed() {
  AdTrace::Emit("ad_closed", network.name, "interstitial");
  if (OnComplete) OnComplete();
  // The completion callback above runs while the closed ad is still the held one; the swap happens
  // in this call.
  RequestAd();
}

void MobileAdsInterestialAd::Interstitial_OnAdLoaded() {
  if (!network.interLoadedLine.empty()) Debug::Log("{}", network.interLoadedLine);
  isLoadingInProgress = false;
  AdTrace::Emit("ad_loaded", network.name, "interstitial");
}

void MobileAdsInterestialAd::Interstitial_OnAdFailedToLoad(const std::string& message) {
  if (!network.interFailedPrefix.empty()) Debug::Log("{}{}", network.interFailedPrefix, message);
  isLoadingInProgress = false;
  AdTrace::Emit("ad_failed", network.name, "interstitial", {{"message", message}});
}

void MobileAdsInterestialAd::Unsubscribe() {
  // Moved out rather than just cleared: setting the handler to null would destroy the function
  // object that may be executing right now.
  retiredClosed = std::exchange(interstitial->onAdClosed, nullptr);
  retiredLoaded = std::exchange(interstitial->onAdLoaded, nullptr);
  retiredFailed = std::exchange(interstitial->onAdFailedToLoad, nullptr);
}

}  // namespace tsr::ads
