#pragma once
// Decides when banner ads are on screen. The player screen switches banners on and off
// (SetBannerActive); while on, the service follows the network coming and going, interstitials
// covering the screen, and the app resuming. One adapter per network of the remote banner list,
// all asked to show at once; when one reports a loaded banner the others are hidden. Banners
// are shown from the second session on, at the bottom edge. Starts on first use. Main thread.

#include "engine/core/app_scope.h"

#include <memory>
#include <vector>

#include "monetisation/ad_types.h"
#include "monetisation/app_state_service.h"
#include "monetisation/net_status_service.h"

namespace tsr::ads {

class BannerService {
 public:
  static void SetBannerActive(bool val);

  // The adapters, in list order (starts the service).
  static const std::vector<std::unique_ptr<IBannerAd>>& BannerAds();
  static bool IsBannerAdEnabled() { return bannerAdEnabled; }

  // Drops the adapters: the next use starts the service again with the lists of then.
  static void ResetForTests();

 private:
  static void EnsureStarted();
  static void ShowBannerAds();
  static void HideBannerAd();
  static void OnAdReady(IBannerAd* ad);
  static void NetStatusChange(netStatus::NETSTATUS c);
  static void InterestialStatusChange(INTERESTIALTYPE c);
  static void AppStatusChange(appstate::APPSTATETYPE c);

  static inline AppLocal<std::vector<std::unique_ptr<IBannerAd>>> _bannerAds;
  static inline AppLocal<bool> bannerAdEnabled{false};
  static inline AppLocal<bool> _netAvailable{false};
  static inline AppLocal<bool> started{false};
};

}  // namespace tsr::ads
