/*
 * Shows banners for any network described by a MobileAdsNetwork, which supplies the ids, the log
 * lines and the behaviour switches. Each show drops the previous view, creates a new one and loads
 * it; the owner is told through onBannerReady once the load succeeds.
 */
#include "monetisation/networks/mobile_ads_banner_ad.h"

#include "engine/core/log.h"
#include "monetisation/ad_trace.h"
#include "platform/platform.h"

namespace tsr::ads {

MobileAdsBannerAd::MobileAdsBannerAd(const MobileAdsNetwork& network,
                                     BannerReadyCallback onBannerReady)
    : network(network), onBannerReady(std::move(onBannerReady)) {}

void MobileAdsBannerAd::HideAd() {
  if (!banner) return;
  // Detached before Destroy, so a late answer from the old view cannot mark the banner visible or
  // call onBannerReady.
  banner->onAdLoaded = nullptr;
  banner->onAdFailedToLoad = nullptr;
  banner->Destroy();
  // Pairs with banner_shown: a view hidden before its load finished, or hidden twice, emits
  // nothing.
  if (visible) AdTrace::Emit("banner_hidden", network.name, "banner");
  visible = false;
}

void MobileAdsBannerAd::ShowAd(BannerPos pos) {
  if (!network.IsEnabled()) return;
  if (!network.bannerShowingLine.empty()) Debug::Log("{}", network.bannerShowingLine);
  HideAd();
  MobileAdsSdk* sdk = Services().mobileAds;
  if (!sdk) return;
  banner = sdk->CreateBannerView(
      network.bannerId(), MobileAdsBannerSize::FullWidth,
      pos == BannerPos::TOP ? MobileAdsPosition::Top : MobileAdsPosition::Bottom);
  if (!banner) return;
  banner->LoadAd(network.BuildRequest("banner"));
  banner->onAdLoaded = lifetime.Guard([this] { Banner_OnAdLoaded(); });
  // Without this switch no failure handler is set, and a failed load leaves no ad_failed trace.
  if (network.bannerHandlesFailure) {
    banner->onAdFailedToLoad =
        lifetime.Guard([this](const std::string& message) { Banner_OnAdFailed(message); });
  }
  if (network.bannerShowsExplicitly) banner->Show();
}

void MobileAdsBannerAd::Banner_OnAdLoaded() {
  if (!network.bannerLoadedLine.empty()) Debug::Log("{}", network.bannerLoadedLine);
  AdTrace::Emit("ad_loaded", network.name, "banner");
  AdTrace::Emit("banner_shown", network.name, "banner");
  // Set before the callback, so a HideAd called from inside onBannerReady still emits
  // banner_hidden.
  visible = true;
  if (onBannerReady) onBannerReady(this);
}

void MobileAdsBannerAd::Banner_OnAdFailed(const std::string& message) {
  if (!network.bannerFailedPrefix.empty()) Debug::Log("{}{}", network.bannerFailedPrefix, message);
  AdTrace::Emit("ad_failed", network.name, "banner", {{"message", message}});
}

}  // namespace tsr::ads
