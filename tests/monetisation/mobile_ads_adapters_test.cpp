/*
 * Drives banner and interstitial adapters of three ad families against a fake mobile ads SDK and
 * checks what reaches it: ad unit ids, child tags, extras, and how many views are created and
 * destroyed. Tests that switch networks or tags set remote config first and call
 * `AdIds::Initialize()` before building adapters. The fake lists ads in the order they were
 * created, so an index in `banners` or `interstitials` stands for one particular call. Load,
 * failure and close events are fired by hand, so they happen exactly where a test puts them.
 */
#include <gtest/gtest.h>

#include "monetisation/networks/adex_banner_ad.h"
#include "monetisation/networks/adex_interestial_ad.h"
#include "monetisation/networks/admob_banner_ad.h"
#include "monetisation/networks/admob_interestial_ad.h"
#include "monetisation/networks/readadex_banner_ad.h"
#include "monetisation/networks/readadex_interestial_ad.h"
#include "monetisation/remote_service.h"
#include "tests/monetisation/ad_fixture.h"

namespace {

using tsr::ads::BannerPos;
using tsr::ads::IBannerAd;
using Extras = std::vector<std::pair<std::string, std::string>>;

class MobileAdsAdapterTest : public AdTest {
 protected:
  FakeMobileAds& sdk() { return world.fakes.mobileAds; }
};

TEST_F(MobileAdsAdapterTest, EachFamilyDressesItsRequestsAndUsesItsOwnUnits) {
  world.fakes.remoteConfig.Set("CHILD_AD_ALLOWED", false);
  world.fakes.remoteConfig.Set("should_Set_Child_Ads", true);
  AdIds::Initialize();
  tsr::ads::admob::BannerAd admobBanner({});
  tsr::ads::adex::BannerAd adexBanner({});
  tsr::ads::readadex::BannerAd readBanner({});
  // An interstitial adapter requests its first ad while it is being constructed: nothing here
  // calls `RequestAd`, yet three interstitials are expected below.
  tsr::ads::admob::InterestialAd admobInter({});
  tsr::ads::adex::InterestialAd adexInter({});
  tsr::ads::readadex::InterestialAd readInter({});
  // A banner view is created when it is shown, so the order of these calls fixes the banner
  // indexes: 0 is admob, 1 adex, 2 readadex.
  admobBanner.ShowAd(BannerPos::BOTTOM);
  adexBanner.ShowAd(BannerPos::TOP);
  readBanner.ShowAd(BannerPos::BOTTOM);
  ASSERT_EQ(sdk().banners.size(), 3u);
  ASSERT_EQ(sdk().interstitials.size(), 3u);

  // Refers to requests held by the fakes instead of copying them, so no further ad should be
  // requested while the cases are in use. An empty `tag` means the request must leave the tag
  // unset, which is not the same as false.
  struct Case {
    const char* name;
    const AdRequest& banner;
    const AdRequest& interstitial;
    std::optional<bool> tag;
    Extras extras;
  };
  const Extras rating = {{"max_ad_content_rating", "G"}};
  const Case cases[] = {
      {"admob", sdk().banners[0]->requests.at(0), sdk().interstitials[0]->requests.at(0), false,
       rating},
      {"adex", sdk().banners[1]->requests.at(0), sdk().interstitials[1]->requests.at(0), true,
       rating},
      {"readadex",
       sdk().banners[2]->requests.at(0),
       sdk().interstitials[2]->requests.at(0),
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    for (const AdRequest* request : {&c.banner, &c.interstitial}) {
      EXPECT_EQ(request->tagForChildDirectedTreatment, c.tag) << c.name;
      EXPECT_EQ(request->extras, c.extras) << c.name;
    }
  }
  EXPECT_EQ(sdk().banners[0]->adUnitId, RemoteService::ADMOB_BANNER_ADS_KEY());
  EXPECT_EQ(sdk().banners[1]->adUnitId, RemoteService::ADEX_BANNER_ADS_KEY());
  EXPECT_EQ(sdk().banners[2]->adUnitId, RemoteService::READ_ADEX_BANNER_ADS_KEY());
  EXPECT_EQ(sdk().interstitials[2]->adUnitId, RemoteService::READ_ADEX_INTERSTITIAL_ADS_KEY());
  EXPECT_EQ(sdk().banners[1]->position, MobileAdsPosition::Top);
  // Only the "readadex" view is shown explicitly; only "admob" initialises the SDK.
  EXPECT_EQ(sdk().banners[0]->showCount, 0);
  EXPECT_EQ(sdk().banners[2]->showCount, 1);
  EXPECT_EQ(sdk().initializedAppIds, (std::vector<std::string>{RemoteService::ADMOB_ID_KEY()}));
  // Every request is traced with its dressing.
  auto requests = world.Events("ad_requested");
  // Three interstitials at construction plus three banners at `ShowAd` make six. The interstitials
  // came first, so index 2 is the readadex interstitial, which carries neither tag nor rating.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_TRUE(requests[2]["child_directed"].is_null());
  EXPECT_TRUE(requests[2]["rating"].is_null());
}

TEST_F(MobileAdsAdapterTest, TheAdmobTagIsReadAtEachRequest) {
  tsr::ads::admob::BannerAd banner({});
  banner.ShowAd(BannerPos::BOTTOM);
  // The config changes between two shows without a new `AdIds::Initialize()` or a new adapter. The
  // tag going from true to false therefore proves that it isn't fixed at construction.
  world.fakes.remoteConfig.Set("CHILD_AD_ALLOWED", false);
  banner.ShowAd(BannerPos::BOTTOM);
  EXPECT_EQ(sdk().banners[0]->requests[0].tagForChildDirectedTreatment, true);
  EXPECT_EQ(sdk().banners[1]->requests[0].tagForChildDirectedTreatment, false);
}

TEST_F(MobileAdsAdapterTest, BannerKeepsOneViewAndHidingBeforeAnyShowDoesNothing) {
  int ready = 0;
  tsr::ads::admob::BannerAd banner([&](IBannerAd* ad) {
    ++ready;
    EXPECT_NE(ad, nullptr);
  });
  banner.HideAd();
  EXPECT_TRUE(sdk().banners.empty());
  banner.ShowAd(BannerPos::BOTTOM);
  banner.ShowAd(BannerPos::BOTTOM);
  // The second show replaces the view instead of reusing it: two were created, the first was
  // destroyed once, and one is left alive.
  ASSERT_EQ(sdk().banners.size(), 2u);
  EXPECT_EQ(sdk().banners[0]->destroyCount, 1);
  EXPECT_EQ(sdk().LiveBannerCount(), 1);
  sdk().banners[1]->FireLoaded();
  EXPECT_EQ(ready, 1);
}

TEST_F(MobileAdsAdapterTest, SwitchedOffNetworksCreateNoViewAndRequestNothing) {
  world.fakes.remoteConfig.Set("AdEx_enable", false);
  world.fakes.remoteConfig.Set("read_AdEx_enable", false);
  AdIds::Initialize();
  tsr::ads::adex::BannerAd adexBanner({});
  tsr::ads::readadex::BannerAd readBanner({});
  tsr::ads::adex::InterestialAd adexInter({});
  tsr::ads::readadex::InterestialAd readInter({});
  adexBanner.ShowAd(BannerPos::BOTTOM);
  readBanner.ShowAd(BannerPos::BOTTOM);
  EXPECT_TRUE(sdk().banners.empty());
  EXPECT_TRUE(sdk().interstitials.empty());
  EXPECT_FALSE(adexInter.IsAdReady());
  // Even an explicit request must not get past the switch; the constructor's silence alone
  // wouldn't show that.
  adexInter.RequestAd();
  EXPECT_TRUE(sdk().interstitials.empty());
}

TEST_F(MobileAdsAdapterTest, InterstitialRequestsOnlyWhenNothingIsLoadedOrLoading) {
  int closed = 0;
  tsr::ads::admob::InterestialAd ad([&] { ++closed; });
  ASSERT_EQ(sdk().interstitials.size(), 1u);
  ad.RequestAd();  // loading
  EXPECT_EQ(sdk().interstitials.size(), 1u);
  sdk().interstitials[0]->FireLoaded();
  ad.RequestAd();  // loaded
  EXPECT_EQ(sdk().interstitials.size(), 1u);
  EXPECT_TRUE(ad.IsAdReady());
  ad.ShowAd();
  EXPECT_FALSE(ad.IsAdReady());
  // Closing does two things: it calls the adapter's callback and it requests the next ad. Two
  // interstitials have then been created, but one is live, so the shown one was destroyed.
  sdk().interstitials[0]->FireClosed();
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(sdk().interstitials.size(), 2u);
  EXPECT_EQ(sdk().LiveInterstitialCount(), 1);
}

TEST_F(MobileAdsAdapterTest, AFailedInterstitialWaitsForTheNextRequest) {
  tsr::ads::readadex::InterestialAd ad({});
  sdk().interstitials[0]->FireFailedToLoad("No fill");
  // Two minutes pass without a second interstitial, so a failure starts no retry of its own. The
  // failed ad is replaced, and found destroyed, after the explicit request.
  world.Step(120);
  EXPECT_EQ(sdk().interstitials.size(), 1u);
  EXPECT_FALSE(ad.IsLoadingInProgress());
  ad.RequestAd();
  EXPECT_EQ(sdk().interstitials.size(), 2u);
  EXPECT_EQ(sdk().interstitials[0]->destroyCount, 1);
}

}  // namespace
