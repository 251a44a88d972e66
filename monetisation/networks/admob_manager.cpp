/*
 * Caches the "admob" ids, starts the mobile-ads SDK and describes the network to the shared
 * adapters. SDK start hangs on the first id read: an adapter that calls one of the id functions in
 * the description triggers it, while building the description does not.
 */
#include "monetisation/networks/admob_manager.h"

#include "monetisation/remote_service.h"
#include "platform/platform.h"

namespace tsr::ads::admob {

void Manager::EnsureInitialized() {
  if (initialized) return;
  initialized = true;
  bannerId = RemoteService::ADMOB_BANNER_ADS_KEY();
  interestialId = RemoteService::ADMOB_INTERSTITIAL_ADS_KEY();
  rewardId = "//not using";
  admobId = RemoteService::ADMOB_ID_KEY();
  // A banner show evaluates bannerId() as an argument of CreateBannerView, so this runs before the
  // SDK is asked for the view. With no mobile-ads SDK the ids are still cached.
  if (MobileAdsSdk* sdk = Services().mobileAds) sdk->Initialize(admobId);
}

const std::string& Manager::BANNERID() {
  EnsureInitialized();
  return bannerId;
}

const std::string& Manager::INTERESTIALID() {
  EnsureInitialized();
  return interestialId;
}

const std::string& Manager::REWARDID() {
  EnsureInitialized();
  return rewardId;
}

const std::string& Manager::ADMOB_ID() {
  EnsureInitialized();
  return admobId;
}

const MobileAdsNetwork& Network() {
  static const MobileAdsNetwork network = [] {
    MobileAdsNetwork n;
    n.name = "admob";
    n.typePrefix = "tsr.ads.admob";
    n.enabled = nullptr;
    n.bannerId = [] { return Manager::BANNERID(); };
    n.interstitialId = [] { return Manager::INTERESTIALID(); };
    // Asks the remote setting at each call; the result is not cached here as the ids are.
    n.childDirected = [] { return RemoteService::CHILD_AD_ALLOWED(); };
    n.contentRatingExtra = true;
    n.bannerHandlesFailure = false;
    n.bannerShowsExplicitly = false;
    n.bannerShowingLine = "###Admob Banner Showing";
    n.bannerLoadedLine = "###Admob Banner Loaded";
    n.interShowingLine = "###Admob Showing Interstitial";
    n.interLoadedLine = "###Admob inter Loaded";
    n.interFailedPrefix = "##Admob inter ad failed";
    return n;
  }();
  return network;
}

}  // namespace tsr::ads::admob
