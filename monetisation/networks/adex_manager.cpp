/*
 * Caches the "adex" unit ids and describes the network to the shared mobile-ads adapters. The
 * description holds functions rather than id values, so building it reads no remote setting. The
 * first id getter to run fills in all the ids, and later calls return the cached strings.
 */
#include "monetisation/networks/adex_manager.h"

#include "monetisation/ad_ids.h"
#include "monetisation/remote_service.h"

namespace tsr::ads::adex {

void Manager::EnsureInitialized() {
  if (initialized) return;
  initialized = true;
  bannerId = RemoteService::ADEX_BANNER_ADS_KEY();
  interestialId = RemoteService::ADEX_INTERSTITIAL_ADS_KEY();
  rewardId = "//not using";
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

const MobileAdsNetwork& Network() {
  static const MobileAdsNetwork network = [] {
    MobileAdsNetwork n;
    n.name = "adex";
    n.typePrefix = "tsr.ads.adex";
    // Dereferenced at each call, so a changed flag shows at the next test, while the ids keep
    // their first value.
    n.enabled = [] { return *AdIds::adexEnabled; };
    n.bannerId = [] { return Manager::BANNERID(); };
    n.interstitialId = [] { return Manager::INTERESTIALID(); };
    n.childDirected = [] { return *AdIds::childAdsAllowed; };
    n.contentRatingExtra = true;
    n.bannerHandlesFailure = false;
    n.bannerShowsExplicitly = false;
    n.interFailedPrefix = "##Adex inter ad failed";
    return n;
  }();
  return network;
}

}  // namespace tsr::ads::adex
