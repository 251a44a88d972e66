#pragma once
// Read-through ad configuration: every read asks remote settings again, with a built-in
// default. Network lists are names separated by '|', in order of preference.

#include <string>

class RemoteService {
 public:
  static std::string BANNER_NETWORKS_KEY();
  static std::string INTERESTIAL_NETWORKS_KEY();
  static std::string REWARD_NETWORKS_KEY();
  static std::string ADMOB_BANNER_ADS_KEY();
  static std::string ADMOB_INTERSTITIAL_ADS_KEY();
  static std::string ADMOB_ID_KEY();
  static std::string ADEX_BANNER_ADS_KEY();
  static std::string ADEX_INTERSTITIAL_ADS_KEY();
  static std::string READ_ADEX_BANNER_ADS_KEY();
  static std::string READ_ADEX_INTERSTITIAL_ADS_KEY();
  // The child-directed tag of every "admob" request.
  static bool CHILD_AD_ALLOWED();

  static inline const std::string DEFAULT_BANNER_NETWORKS = "superawesome|adex|readadex|admob";
  static inline const std::string DEFAULT_INTERESTIAL_NETWORKS =
      "superawesome|adex|readadex|admob|kidoz|local";
  static inline const std::string DEFAULT_REWARD_NETWORKS = "superawesome";
};
