/*
 * Loads and plays the full-screen ad through SDK-wide calls. No ad object is held, so readiness is
 * asked of the SDK by placement id each time. After the constructor's first request, OnEvent
 * drives the cycle: a loaded ad resets the backoff, a failed one schedules another request, and a
 * closed one reports completion and requests the next.
 */
#include "monetisation/networks/superawesome_interstitial_ad.h"

#include "engine/core/log.h"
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
  return Manager::PlacementId(Manager::SA_INT_ID());
}
}  // namespace

InterstitialAd::InterstitialAd(CompletionCallback onComplete) : OnComplete(std::move(onComplete)) {
  Debug::Log("###Sa interstitial");
  if (SuperAwesomeSdk* sdk = Sdk()) {
    // Registered before the first request, so that an answer given inside the load call already
    // reaches OnEvent.
    sdk->SetInterstitialCallback(
        lifetime.Guard([this](int32_t, SuperAwesomeEvent event) { OnEvent(event); }));
    sdk->EnableInterstitialBackButton();
    sdk->DisableInterstitialParentalGate();
    sdk->SetInterstitialOrientationLandscape();
  }
  RequestAd();
}

void InterstitialAd::RequestAd() {
  // These returns come before the loading flag is set, so a request refused while offline or
  // switched off does not block a later one.
  if (!TsrInternet::Status() || !AdIds::superAwesomeEnabled || IsAdReady() || isLoadingInProgress) {
    return;
  }
  SuperAwesomeSdk* sdk = Sdk();
  if (!sdk) return;
  // Set before the load: an SDK may answer inside the call.
  isLoadingInProgress = true;
  AdTrace::Request("superawesome", "interstitial", std::nullopt, std::nullopt);
  sdk->LoadInterstitial(Placement());
}

bool InterstitialAd::IsAdReady() {
  SuperAwesomeSdk* sdk = Sdk();
  // False without an SDK, which lets RequestAd go on to its own null check.
  return sdk && sdk->HasInterstitialAdAvailable(Placement());
}

void InterstitialAd::ShowAd() {
  SuperAwesomeSdk* sdk = Sdk();
  if (!sdk) return;
  AdTrace::Emit("ad_shown", "superawesome", "interstitial");
  sdk->PlayInterstitial(Placement());
  AdOutlets::SendEvent("sa_ad", "Showing", FullTypeName());
}

void InterstitialAd::OnEvent(SuperAwesomeEvent event) {
  switch (event) {
    case SuperAwesomeEvent::Loaded:
      Debug::Log("Superawesome Ad loaded");
      isLoadingInProgress = false;
      retry.Reset();
      AdTrace::Emit("ad_loaded", "superawesome", "interstitial");
      break;
    case SuperAwesomeEvent::FailedToLoad:
      Debug::Log("Superawesome failed to load");
      // Must be cleared on failure as well as on success, or the scheduled retry would stop at the
      // loading check in RequestAd.
      isLoadingInProgress = false;
      AdTrace::Emit("ad_failed", "superawesome", "interstitial");
      retry.Schedule([this] { RequestAd(); });
      break;
    case SuperAwesomeEvent::Closed:
      AdTrace::Emit("ad_closed", "superawesome", "interstitial");
      // The owner is told first; the reload below starts once its callback has returned.
      if (OnComplete) OnComplete();
      RequestAd();
      break;
    default:
      break;
  }
}

}  // namespace tsr::ads::SuperawesomeAds
