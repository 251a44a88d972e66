#pragma once
// A "superawesome" SDK of our own for the desktop program: banners as strips at their edge, the
// interstitial as a labelled test ad with a close button after 2 seconds (and the back key when
// enabled), the rewarded video as a 5-second test ad that closes itself. Loads follow
// SandboxAdContext.

#include <map>
#include <memory>
#include <set>

#include "platform/desktop/sandbox_ad_context.h"
#include "platform/superawesome.h"

class SandboxSuperAwesome : public SuperAwesomeSdk {
 public:
  static constexpr double VIDEO_SECONDS = 5.0;

  explicit SandboxSuperAwesome(SandboxAdContext& context) : context(context) {}

  std::shared_ptr<SuperAwesomeBanner> CreateBanner() override;

  void SetInterstitialCallback(SuperAwesomeCallback callback) override;
  void EnableInterstitialBackButton() override { interstitial.backButton = true; }
  void DisableInterstitialParentalGate() override {}
  void SetInterstitialOrientationLandscape() override {}
  void LoadInterstitial(int32_t placementId) override;
  bool HasInterstitialAdAvailable(int32_t placementId) const override;
  void PlayInterstitial(int32_t placementId) override;

  void SetVideoCallback(SuperAwesomeCallback callback) override;
  void DisableVideoSmallClick() override {}
  void DisableVideoBackButton() override { video.backButton = false; }
  void DisableVideoCloseButton() override { video.closeButton = false; }
  void EnableVideoCloseAtEnd() override { video.closeAtEnd = true; }
  void DisableVideoParentalGate() override {}
  void DisableVideoTestMode() override {}
  void LoadVideo(int32_t placementId) override;
  bool HasVideoAdAvailable(int32_t placementId) const override;
  void PlayVideo(int32_t placementId) override;

 private:
  struct Player {
    SuperAwesomeCallback callback;
    std::set<int32_t> available;
    std::set<int32_t> loading;
    bool backButton = true;
    bool closeButton = true;
    bool closeAtEnd = false;
  };
  void Load(Player& player, int32_t placementId);
  static void Raise(const Player& player, int32_t placementId, SuperAwesomeEvent event);

  SandboxAdContext& context;
  Player interstitial{{}, {}, {}, false, true, false};
  Player video;
};
