/*
 * Shows and hides a set of banner adapters according to a wanted flag, the network state and
 * notices from interstitials and the app. Starting builds the adapters and subscribes to the three
 * event sources, whose handlers then act through the same show and hide helpers. The network
 * counts as absent until a notice says otherwise.
 */
#include "monetisation/banner_service.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/local_storage.h"
#include "monetisation/ad_network_factory_service.h"
#include "monetisation/interestial_service.h"
#include "monetisation/remote_service.h"

namespace tsr::ads {

namespace {
// Identity of the service's handlers on the events it subscribes to.
const int serviceTag = 0;
}  // namespace

// The flag is set first so that a call back into the service during start-up returns at once. The
// adapters are built before subscribing, so a notice that arrives early finds the list filled.
void BannerService::EnsureStarted() {
  if (started) return;
  started = true;
  bannerAdEnabled = false;
  _bannerAds = AdNetworkFactoryService::GetBannerAds(RemoteService::BANNER_NETWORKS_KEY(),
                                                     [](IBannerAd* ad) { OnAdReady(ad); });
  for (const auto& ad : _bannerAds) Debug::Log("banner ad {}", ad->FullTypeName());
  netStatus::NetStatusService::SubscribeNetStatusChange(Delegate<netStatus::NETSTATUS>::Function(
      [](netStatus::NETSTATUS c) { NetStatusChange(c); }, &serviceTag));
  InterestialService::SubscribeInterestialStatusChange(Delegate<INTERESTIALTYPE>::Function(
      [](INTERESTIALTYPE c) { InterestialStatusChange(c); }, &serviceTag));
  appstate::AppStateService::SubscribeAppStatusChange(Delegate<appstate::APPSTATETYPE>::Function(
      [](appstate::APPSTATETYPE c) { AppStatusChange(c); }, &serviceTag));
}

const std::vector<std::unique_ptr<IBannerAd>>& BannerService::BannerAds() {
  EnsureStarted();
  return _bannerAds;
}

void BannerService::SetBannerActive(bool val) {
  EnsureStarted();
  Trace::Emit("banner_active", {{"on", val}});
  if (!val) {
    bannerAdEnabled = false;
    HideBannerAd();
    return;
  }
  // Stays set even when offline, so NetStatusChange can show the banners once the network arrives.
  bannerAdEnabled = true;
  if (_netAvailable) ShowBannerAds();
}

void BannerService::ShowBannerAds() {
  // The session check sits here so that every path that shows banners passes through it.
  if (LocalStorage::GetSessionCount() < 2) return;
  // By index: an adapter's show may report a loaded banner, whose handler walks the list too.
  for (size_t i = 0; i < _bannerAds->size(); ++i) _bannerAds[i]->ShowAd(BannerPos::BOTTOM);
}

void BannerService::HideBannerAd() {
  for (size_t i = 0; i < _bannerAds->size(); ++i) _bannerAds[i]->HideAd();
}

// Adapters are compared by address, not by network, so when a network is listed twice its other
// adapter is hidden too.
void BannerService::OnAdReady(IBannerAd* ad) {
  for (size_t i = 0; i < _bannerAds->size(); ++i) {
    if (_bannerAds[i].get() != ad) _bannerAds[i]->HideAd();
  }
}

void BannerService::NetStatusChange(netStatus::NETSTATUS c) {
  // Recorded before the enabled check, because a later SetBannerActive(true) relies on it.
  _netAvailable = c == netStatus::NETSTATUS::AVAILABLE;
  if (!bannerAdEnabled) return;
  if (!_netAvailable) {
    HideBannerAd();
  } else {
    ShowBannerAds();
  }
}

void BannerService::InterestialStatusChange(INTERESTIALTYPE c) {
  if (!bannerAdEnabled) return;
  if (c == INTERESTIALTYPE::SHOW) {
    HideBannerAd();
  } else {
    ShowBannerAds();
  }
}

// Going to the background changes nothing. On resume the wanted state is applied again, which
// includes hiding once more when banners are off.
void BannerService::AppStatusChange(appstate::APPSTATETYPE c) {
  if (c != appstate::APPSTATETYPE::RESUME) return;
  if (!bannerAdEnabled) {
    HideBannerAd();
  } else {
    ShowBannerAds();
  }
}

// Clearing the list destroys the adapters, so pointers taken from BannerAds() must not be used
// afterwards.
void BannerService::ResetForTests() {
  _bannerAds->clear();
  bannerAdEnabled = false;
  _netAvailable = false;
  started = false;
}

}  // namespace tsr::ads
