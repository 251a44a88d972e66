/*
 * Drives BannerService through its static calls and reads the result from the fake SDKs. A test
 * switches banners on or off, changes one input such as session count, reachability, pause or a
 * finished load, and then counts views. The fake's banner list keeps destroyed views too, so its
 * size counts shows while LiveBannerCount tells what is on screen. Adapters come from the lists in
 * remote config, so a list has to be set before the service is first used.
 */
#include <gtest/gtest.h>

#include "monetisation/banner_service.h"
#include "monetisation/interestial_service.h"
#include "monetisation/networks/internal_interstitial_ad.h"
#include "tests/monetisation/ad_fixture.h"

namespace {

using tsr::ads::BannerService;
using tsr::ads::InterestialService;

// Banners: two "admob" adapters (views the test can see) and the in-house interstitial.
class BannerServiceTest : public AdTest {
 protected:
  // The same name twice gives two separate adapters, which lets a test tell the hiding of one view
  // from the hiding of the other.
  BannerServiceTest() { SetLists("admob|admob", "local"); }

  FakeMobileAds& ads() { return world.fakes.mobileAds; }
  // Samples of the network status come every 2 seconds.
  void LetNetworkSample() { world.Step(2.1); }
};

TEST_F(BannerServiceTest, FirstSessionShowsNothingButHidingReachesEveryAdapter) {
  SetSession(1);
  BannerService::SetBannerActive(true);
  world.Step(3);
  EXPECT_TRUE(ads().banners.empty());
  // A view exists only after a show; hiding the "superawesome" banner reloads it.
  SetLists("superawesome", "local");
  // The service already built its adapters from the list set in the constructor; without the reset
  // the new list would have no effect.
  BannerService::ResetForTests();
  BannerService::SetBannerActive(true);
  size_t before = world.fakes.superAwesome.banners.size();
  BannerService::SetBannerActive(false);
  // One more banner exists although nothing was shown, because a hide makes this adapter replace
  // its banner. That replacement is the proof that the hide arrived.
  EXPECT_EQ(world.fakes.superAwesome.banners.size(), before + 1);
  EXPECT_EQ(world.fakes.superAwesome.banners.front()->playCount, 0);
}

TEST_F(BannerServiceTest, SecondSessionShowsEveryAdapterAtTheBottom) {
  BannerService::SetBannerActive(true);
  ASSERT_EQ(ads().banners.size(), 2u);
  for (const auto& view : ads().banners) {
    EXPECT_EQ(view->position, MobileAdsPosition::Bottom);
    EXPECT_EQ(view->size, MobileAdsBannerSize::FullWidth);
  }
  BannerService::SetBannerActive(false);
  EXPECT_EQ(ads().LiveBannerCount(), 0);
}

TEST_F(BannerServiceTest, NetworkDownShowsNothingUntilItComesBack) {
  BannerService::SetBannerActive(false);  // starts the service while online
  SetOnline(false);
  LetNetworkSample();
  BannerService::SetBannerActive(true);
  EXPECT_TRUE(ads().banners.empty());
  SetOnline(true);
  LetNetworkSample();
  EXPECT_EQ(ads().LiveBannerCount(), 2);
  // Going down again hides them.
  SetOnline(false);
  LetNetworkSample();
  EXPECT_EQ(ads().LiveBannerCount(), 0);
}

TEST_F(BannerServiceTest, ANetworkBlipShorterThanOneSampleGoesUnnoticed) {
  BannerService::SetBannerActive(true);
  size_t views = ads().banners.size();
  // The network is down from 1.0 to 1.5 seconds, so the samples near 2 and 4 seconds both find it
  // up.
  world.Step(1.0);
  SetOnline(false);
  world.Step(0.5);
  SetOnline(true);
  world.Step(4.0);
  EXPECT_EQ(ads().banners.size(), views);
  EXPECT_FALSE(world.Saw("net_status"));
}

TEST_F(BannerServiceTest, HideAfterAnInterstitialShowsBannersEvenWhileOffline) {
  BannerService::SetBannerActive(true);
  SetOnline(false);
  LetNetworkSample();
  EXPECT_EQ(ads().LiveBannerCount(), 0);
  int calls = 0;
  InterestialService::ShowAdIfApplicable([&] { ++calls; });
  // The list holds only "local", so the front adapter is the in-house one; the cast is needed to
  // reach its view and close it by hand.
  auto* local = dynamic_cast<tsr::ads::InternalAds::InterstitialAd*>(
      InterestialService::InterestialAds().front().get());
  ASSERT_NE(local, nullptr);
  local->View()->OnClose();
  EXPECT_EQ(calls, 1);
  // A show while offline sends no SHOW, so HIDE stands alone here, and it is this HIDE that brings
  // the banners back.
  EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"HIDE"}));
  EXPECT_EQ(ads().LiveBannerCount(), 2);
}

TEST_F(BannerServiceTest, ResumeShowsAgainWhenOnAndHidesAgainWhenOff) {
  BannerService::SetBannerActive(true);
  ASSERT_EQ(ads().banners.size(), 2u);
  world.engine().SetApplicationPaused(true);
  EXPECT_EQ(ads().banners.size(), 2u);  // pausing is ignored
  world.engine().SetApplicationPaused(false);
  // Resuming makes a new view for each of the two adapters, 2 + 2 = 4, and the two older ones are
  // gone, which leaves 2 live.
  EXPECT_EQ(ads().banners.size(), 4u);
  EXPECT_EQ(ads().LiveBannerCount(), 2);

  BannerService::SetBannerActive(false);
  world.engine().SetApplicationPaused(true);
  world.engine().SetApplicationPaused(false);
  EXPECT_EQ(ads().banners.size(), 4u);
  EXPECT_EQ(ads().LiveBannerCount(), 0);
}

TEST_F(BannerServiceTest, ALoadedBannerHidesTheOthersByIdentity) {
  BannerService::SetBannerActive(true);
  ASSERT_EQ(ads().banners.size(), 2u);
  ads().banners[1]->FireLoaded();
  // Both adapters have the same type name, so comparing names could not tell the loaded one from
  // the one to hide.
  EXPECT_EQ(ads().banners[0]->destroyCount, 1);
  EXPECT_EQ(ads().banners[1]->destroyCount, 0);
  EXPECT_TRUE(world.Saw("banner_shown"));
}

TEST_F(BannerServiceTest, MobileAdsBannerLoadingHidesASuperAwesomeBannerWhichReloads) {
  SetLists("superawesome|admob", "local");
  world.fakes.superAwesome.outcomes->banner = FakeLoadOutcome::Loaded;
  BannerService::SetBannerActive(false);
  world.Step(0.1);  // the "superawesome" banner loads
  BannerService::SetBannerActive(true);
  auto& sa = world.fakes.superAwesome;
  // The first banner is made with the adapter, the second by the hide. Only the second can play
  // here, once its load has completed in the step above.
  ASSERT_EQ(sa.banners.size(), 2u);  // the hide of SetBannerActive(false) reloaded it
  EXPECT_EQ(sa.banners.back()->playCount, 1);
  EXPECT_EQ(sa.banners.back()->position, FakeBannerPosition::Bottom);
  ads().banners[0]->FireLoaded();
  EXPECT_FALSE(sa.banners[1]->alive);
  EXPECT_EQ(sa.banners.size(), 3u);
  world.Step(0.1);  // the reload completes and hides the mobile-ads view
  EXPECT_EQ(ads().banners[0]->destroyCount, 1);
  // Being loaded does not make the third banner play: that takes another show request.
  EXPECT_EQ(sa.banners.back()->playCount, 0);
}

}  // namespace
