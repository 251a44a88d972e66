/*
 * Turns a bar-separated list of network names into adapter objects. Each name is split off, mapped
 * to an enum value and given to a factory for the wanted kind of ad. The three list methods share
 * one template and differ in the factory and callbacks they pass to it. The result keeps the order
 * of the list, and the caller owns the adapters.
 */
#include "monetisation/ad_network_factory_service.h"

#include "engine/core/log.h"
#include "monetisation/networks/adex_banner_ad.h"
#include "monetisation/networks/adex_interestial_ad.h"
#include "monetisation/networks/admob_banner_ad.h"
#include "monetisation/networks/admob_interestial_ad.h"
#include "monetisation/networks/internal_interstitial_ad.h"
#include "monetisation/networks/kidoz_interestial_ad.h"
#include "monetisation/networks/readadex_banner_ad.h"
#include "monetisation/networks/readadex_interestial_ad.h"
#include "monetisation/networks/superawesome_banner_ad.h"
#include "monetisation/networks/superawesome_interstitial_ad.h"
#include "monetisation/networks/superawesome_reward_ad.h"

namespace tsr::ads {

namespace {

// `make` takes an enum value and returns an owned adapter, or null when its kind of ad has none
// for that network. With the banner factory, "kidoz|foo|adex" logs kidoz and foo as undefined and
// returns the adex adapter alone.
template <typename Ad, typename Make>
std::vector<std::unique_ptr<Ad>> BuildList(
    const std::string& networks, const char* kind,
    const std::map<std::string, AdNetworkFactoryService::ADNETWORK>& mapping, Make make) {
  std::vector<std::unique_ptr<Ad>> ads;
  for (const std::string& name : AdNetworkFactoryService::SplitNetworks(networks)) {
    auto it = mapping.find(name);
    // An unmapped name and a network without this kind of ad both end as null, so the one check
    // below covers both. The iterator is read only after the comparison with end().
    std::unique_ptr<Ad> ad = it != mapping.end() ? make(it->second) : nullptr;
    if (!ad) {
      Debug::Log("Undefined Network Found :{}", name);
      continue;
    }
    // Logged before the move, which leaves `ad` null.
    Debug::Log("{} adapter {}", kind, ad->FullTypeName());
    ads.push_back(std::move(ad));
  }
  return ads;
}

}  // namespace

const std::map<std::string, AdNetworkFactoryService::ADNETWORK>&
AdNetworkFactoryService::networkMapping() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. YODO has no name here and cannot be reached from a list. "appodeal" has a name, but no
  // factory below has a case for it, so it is skipped like an unknown one.
  static const std::map<std::string, ADNETWORK> mapping = {
      {"appodeal", ADNETWORK::APPODEAL}, {"adex", ADNETWORK::ADEX},
      {"readadex", ADNETWORK::READADEX}, {"superawesome", ADNETWORK::SUPERAWESOME},
      {"kidoz", ADNETWORK::KIDOZ},       {"admob", ADNETWORK::ADMOB},
      {"local", ADNETWORK::LOCAL},
  };
  return mapping;
}

// Each pass takes the text from `start` to the next bar, or to the end when there is none. "a||b"
// gives "a", "" and "b". "a|" gives "a" and "", because `start` then equals the length, where
// substr still returns an empty string.
std::vector<std::string> AdNetworkFactoryService::SplitNetworks(const std::string& networks) {
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    size_t bar = networks.find('|', start);
    names.push_back(
        networks.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return names;
}

std::vector<std::unique_ptr<IBannerAd>> AdNetworkFactoryService::GetBannerAds(
    const std::string& networks, const BannerReadyCallback& onBannerReady) {
  // The lambda may capture the callback by reference because BuildList calls it before returning
  // and does not keep it.
  return BuildList<IBannerAd>(networks, "banner", networkMapping(),
                              [&](ADNETWORK type) { return GetBanner(type, onBannerReady); });
}

std::unique_ptr<IBannerAd> AdNetworkFactoryService::GetBanner(
    ADNETWORK type, const BannerReadyCallback& onBannerReady) {
  // KIDOZ and LOCAL have interstitials but no banner, so they fall to the null case with APPODEAL
  // and YODO.
  switch (type) {
    case ADNETWORK::ADEX:
      return std::make_unique<adex::BannerAd>(onBannerReady);
    case ADNETWORK::READADEX:
      return std::make_unique<readadex::BannerAd>(onBannerReady);
    case ADNETWORK::SUPERAWESOME:
      return std::make_unique<SuperawesomeAds::BannerAd>(onBannerReady);
    case ADNETWORK::ADMOB:
      return std::make_unique<admob::BannerAd>(onBannerReady);
    default:
      return nullptr;
  }
}

std::vector<std::unique_ptr<IInterestialAd>> AdNetworkFactoryService::GetInterestialAds(
    const std::string& networks, const CompletionCallback& OnComplete) {
  return BuildList<IInterestialAd>(networks, "interstitial", networkMapping(), [&](ADNETWORK type) {
    return GetInterestial(type, OnComplete);
  });
}

std::unique_ptr<IInterestialAd> AdNetworkFactoryService::GetInterestial(
    ADNETWORK type, const CompletionCallback& OnComplete) {
  // Null is left for APPODEAL and YODO; a new interstitial network needs a case here as well as a
  // name in networkMapping.
  switch (type) {
    case ADNETWORK::ADEX:
      return std::make_unique<adex::InterestialAd>(OnComplete);
    case ADNETWORK::READADEX:
      return std::make_unique<readadex::InterestialAd>(OnComplete);
    case ADNETWORK::SUPERAWESOME:
      return std::make_unique<SuperawesomeAds::InterstitialAd>(OnComplete);
    case ADNETWORK::ADMOB:
      return std::make_unique<admob::InterestialAd>(OnComplete);
    case ADNETWORK::KIDOZ:
      return std::make_unique<KidozAds::InterestialAd>(OnComplete);
    case ADNETWORK::LOCAL:
      return std::make_unique<InternalAds::InterstitialAd>(OnComplete);
    default:
      return nullptr;
  }
}

std::vector<std::unique_ptr<IRewardVideoAd>> AdNetworkFactoryService::GetRewardAds(
    const std::string& remoteVal, const CompletionCallback& OnComplete,
    const IncompleteCallback& OnInComplete) {
  return BuildList<IRewardVideoAd>(remoteVal, "reward", networkMapping(), [&](ADNETWORK type) {
    return GetReward(type, OnComplete, OnInComplete);
  });
}

std::unique_ptr<IRewardVideoAd> AdNetworkFactoryService::GetReward(
    ADNETWORK type, const CompletionCallback& OnComplete, const IncompleteCallback& OnInComplete) {
  // One network has rewarded ads, so "adex|superawesome" yields a single adapter and a log line
  // for adex.
  if (type == ADNETWORK::SUPERAWESOME) {
    return std::make_unique<SuperawesomeAds::RewardAd>(OnComplete, OnInComplete);
  }
  return nullptr;
}

}  // namespace tsr::ads
