/*
 * Supplies the settings object that the shared mobile-ads adapters run on for readadex. Its id
 * functions lead to Manager, which copies both ad-unit ids from remote settings on the first read
 * and serves the copies afterwards.
 */
#include "monetisation/networks/readadex_manager.h"

#include "monetisation/ad_ids.h"
#include "monetisation/remote_service.h"

namespace tsr::ads::readadex {

void Manager::EnsureInitialized() {
  if (initialized) return;
  initialized = true;
  // Both ids are read together, so a remote value that changes after either one was first asked
  // for is not picked up while the flag is set.
  bannerId = RemoteService::READ_ADEX_BANNER_ADS_KEY();
  interestialId = RemoteService::READ_ADEX_INTERSTITIAL_ADS_KEY();
}

const std::string& Manager::BANNERID() {
  EnsureInitialized();
  return bannerId;
}

const std::string& Manager::INTERESTIALID() {
  EnsureInitialized();
  return interestialId;
}

const MobileAdsNetwork& Network() {
  // Built on the first call and kept until exit, so adapters can hold a reference to it. The
  // lambdas read the switch and the ids when called, not here.
  static const MobileAdsNetwork network = [] {
    MobileAdsNetwork n;
    n.name = "readadex";
    n.typePrefix = "tsr.ads.readadex";
    n.enabled = [] { return *AdIds::readAdexEnabled; };
    n.bannerId = [] { return Manager::BANNERID(); };
    n.interstitialId = [] { return Manager::INTERESTIALID(); };
    n.childDirected = nullptr;
    n.contentRatingExtra = false;
    n.bannerHandlesFailure = true;
    n.bannerShowsExplicitly = true;
    n.bannerLoadedLine = "ReadAdex Inter loaded";
    n.bannerFailedPrefix = "ReadAdex banner failed with reason :-";
    n.interFailedPrefix = "##ReadAdex inter ad failed";
    return n;
  }();
  return network;
}

}  // namespace tsr::ads::readadex
