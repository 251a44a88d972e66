#pragma once
// Turns a network list from remote settings ("superawesome|adex|...") into adapters. Names are
// matched exactly (case-sensitive, no trimming); a name without an adapter of the asked kind is
// skipped with a diagnostic line. A name listed twice yields two independent adapters.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monetisation/ad_types.h"

namespace tsr::ads {

class AdNetworkFactoryService {
 public:
  enum class ADNETWORK : int32_t {
    APPODEAL = 0,
    ADEX = 1,
    READADEX = 2,
    SUPERAWESOME = 3,
    ADMOB = 4,
    YODO = 5,
    KIDOZ = 6,
    LOCAL = 7,
  };

  static std::vector<std::unique_ptr<IBannerAd>> GetBannerAds(
      const std::string& networks, const BannerReadyCallback& onBannerReady);
  static std::unique_ptr<IBannerAd> GetBanner(ADNETWORK type,
                                              const BannerReadyCallback& onBannerReady);
  static std::vector<std::unique_ptr<IInterestialAd>> GetInterestialAds(
      const std::string& networks, const CompletionCallback& OnComplete);
  static std::unique_ptr<IInterestialAd> GetInterestial(ADNETWORK type,
                                                        const CompletionCallback& OnComplete);
  static std::vector<std::unique_ptr<IRewardVideoAd>> GetRewardAds(
      const std::string& remoteVal, const CompletionCallback& OnComplete,
      const IncompleteCallback& OnInComplete);
  static std::unique_ptr<IRewardVideoAd> GetReward(ADNETWORK type,
                                                   const CompletionCallback& OnComplete,
                                                   const IncompleteCallback& OnInComplete);

  // The list split at every '|'; empty pieces are names too ("" is one empty name).
  static std::vector<std::string> SplitNetworks(const std::string& networks);

 private:
  static const std::map<std::string, ADNETWORK>& networkMapping();
};

}  // namespace tsr::ads
