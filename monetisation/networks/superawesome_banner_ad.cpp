/*
 * Takes one banner at a time through request, load, play and discard. RequestAd creates a banner
 * object and starts its load, and OnEvent handles the answer: a loaded banner is marked ready and
 * announced to the owner, a failed one is discarded and requested again after the backoff delay.
 * ShowAd plays only a ready banner, and HideAd starts the cycle over.
 */
#include "monetisation/networks/superawesome_banner_ad.h"

#include "engine/core/log.h"
#include "foundation/tsr_internet.h"
#include "monetisation/ad_ids.h"
#include "monetisation/ad_trace.h"
#include "monetisation/networks/superawesome_manager.h"
#include "platform/platform.h"

namespace tsr::ads::SuperawesomeAds {

BannerAd::BannerAd(BannerReadyCallback onBannerReady) : onBannerReady(std::move(onBannerReady)) {
  RequestAd();
}

void BannerAd::RequestAd() {
  if (!TsrInternet::Status() || !AdIds::superAwesomeEnabled) return;
  SuperAwesomeSdk* sdk = Services().superAwesome;
  if (!sdk) return;
  // Never leave an instance behind in the scene when replacing it.
  if (HasLiveBanner()) Discard();
  banner = sdk->CreateBanner();
  if (!banner) return;
  // Used only for comparison in OnEvent and never dereferenced, so the callback does not keep the
  // banner alive.
  const SuperAwesomeBanner* instance = banner.get();
  banner->DisableParentalGate();
  AdTrace::Request("superawesome", "banner", std::nullopt, std::nullopt);
  banner->Load(Manager::PlacementId(Manager::SA_BAN_ID()));
  banner->DisableTestMode();
  banner->SetCallback(lifetime.Guard(
      [this, instance](int32_t, SuperAwesomeEvent event) { OnEvent(instance, event); }));
}

void BannerAd::OnEvent(const SuperAwesomeBanner* instance, SuperAwesomeEvent event) {
  // Events of an instance already replaced are stale.
  if (instance != banner.get()) return;
  if (event == SuperAwesomeEvent::FailedToLoad) {
    _isBannerReady = false;
    AdTrace::Emit("ad_failed", "superawesome", "banner");
    Discard();
    // The reload waits for the backoff, while the discarded banner stays in the pointer until
    // RequestAd replaces it.
    retry.Schedule([this] { RequestAd(); });
  } else if (event == SuperAwesomeEvent::Loaded) {
    _isBannerReady = true;
    retry.Reset();
    AdTrace::Emit("ad_loaded", "superawesome", "banner");
    Banner_OnAdLoaded();
  }
}

void BannerAd::Banner_OnAdLoaded() {
  if (onBannerReady) onBannerReady(this);
}

void BannerAd::ShowAd(BannerPos pos) {
  // While a banner is showing, a further call is ignored, even one that asks for the other
  // position.
  if (isBannerShowing || !HasLiveBanner() || !_isBannerReady) return;
  if (pos == BannerPos::BOTTOM) {
    banner->SetPositionBottom();
  } else {
    banner->SetPositionTop();
  }
  Debug::Log("SA BANner is showing");
  banner->Play();
  isBannerShowing = true;
  AdTrace::Emit("banner_shown", "superawesome", "banner", {{"position", ToString(pos)}});
}

void BannerAd::HideAd() {
  if (HasLiveBanner()) {
    if (isBannerShowing) AdTrace::Emit("banner_hidden", "superawesome", "banner");
    isBannerShowing = false;
    Discard();
  }
  // The next banner has not loaded yet.
  _isBannerReady = false;
  // A retry left pending would fire after the request below and replace the banner it has just
  // begun to load.
  retry.Cancel();
  RequestAd();
}

// Needs a held banner. The pointer is not reset, so HasLiveBanner also asks IsAlive instead of
// relying on null alone.
void BannerAd::Discard() {
  banner->Close();
  banner->Destroy();
}

}  // namespace tsr::ads::SuperawesomeAds
