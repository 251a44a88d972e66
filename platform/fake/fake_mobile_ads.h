#pragma once
// A mobile-ads SDK for tests: keeps every view and interstitial it created (also destroyed
// ones) so a test can read what was requested and fire their events. Events fired on a
// destroyed object are dropped, as the real SDK raises none after destruction.

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_ad_outcomes.h"
#include "platform/mobile_ads.h"

class FakeMobileAdsBannerView : public MobileAdsBannerView,
                                public std::enable_shared_from_this<FakeMobileAdsBannerView> {
 public:
  void LoadAd(const AdRequest& request) override;
  void Show() override;
  void Hide() override { visible = false; }
  void Destroy() override;

  void FireLoaded();
  void FireFailedToLoad(const std::string& message);

  std::string adUnitId;
  MobileAdsBannerSize size = MobileAdsBannerSize::FullWidth;
  MobileAdsPosition position = MobileAdsPosition::Bottom;
  std::vector<AdRequest> requests;
  bool visible = false;
  bool loaded = false;
  int showCount = 0;
  int destroyCount = 0;
  std::shared_ptr<const FakeAdOutcomes> outcomes;
};

class FakeMobileAdsInterstitial : public MobileAdsInterstitial,
                                  public std::enable_shared_from_this<FakeMobileAdsInterstitial> {
 public:
  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return loaded && destroyCount == 0; }
  void Show() override;
  void Destroy() override;

  void FireLoaded();
  void FireFailedToLoad(const std::string& message);
  // The user closes the shown ad.
  void FireClosed();

  std::string adUnitId;
  std::vector<AdRequest> requests;
  bool loaded = false;
  int showCount = 0;
  int destroyCount = 0;
  std::shared_ptr<const FakeAdOutcomes> outcomes;
};

class FakeMobileAds : public MobileAdsSdk {
 public:
  void Initialize(const std::string& appId) override { initializedAppIds.push_back(appId); }
  std::shared_ptr<MobileAdsBannerView> CreateBannerView(const std::string& adUnitId,
                                                        MobileAdsBannerSize size,
                                                        MobileAdsPosition position) override;
  std::shared_ptr<MobileAdsInterstitial> CreateInterstitial(const std::string& adUnitId) override;

  // Views / interstitials that are not destroyed.
  int LiveBannerCount() const;
  int LiveInterstitialCount() const;

  std::shared_ptr<FakeAdOutcomes> outcomes = std::make_shared<FakeAdOutcomes>();
  std::vector<std::string> initializedAppIds;
  std::vector<std::shared_ptr<FakeMobileAdsBannerView>> banners;
  std::vector<std::shared_ptr<FakeMobileAdsInterstitial>> interstitials;
};
