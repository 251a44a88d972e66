/*
 * Tests the "superawesome" and "kidoz" adapters against fakes that record each load and play and
 * let a test fire SDK events by hand. Both kinds follow one cycle: load when built, become ready
 * on the SDK's event, show, and load again after a close or hide. A failed load is retried after a
 * growing delay, so those tests move the world's clock. The switches in remote config and the
 * reachability decide whether a load starts at all, and must be set before the adapter is built or
 * the event is fired.
 */
#include <gtest/gtest.h>

#include <limits>

#include "monetisation/ad_outlets.h"
#include "monetisation/networks/kidoz_interestial_ad.h"
#include "monetisation/networks/superawesome_banner_ad.h"
#include "monetisation/networks/superawesome_interstitial_ad.h"
#include "monetisation/networks/superawesome_manager.h"
#include "monetisation/networks/superawesome_reward_ad.h"
#include "platform/platform.h"
#include "tests/monetisation/ad_fixture.h"

namespace {

using tsr::ads::BannerPos;
using tsr::ads::SuperawesomeAds::Manager;

class KidSafeAdapterTest : public AdTest {
 protected:
  FakeSuperAwesome& sa() { return world.fakes.superAwesome; }
  FakeKidoz& kidoz() { return world.fakes.kidoz; }
  // Fake events are addressed by placement id, and that id depends on the screen size, so it is
  // looked up the same way as the adapter does it.
  int32_t InterstitialId() { return Manager::PlacementId(Manager::SA_INT_ID()); }
};

TEST_F(KidSafeAdapterTest, TabletIdsOnScreensWithADiagonalOverSixAndAHalfInches) {
  struct Case {
    int width;
    int height;
    float dpi;
    bool tablet;
  };
  // Each side is divided by the dpi and the diagonal follows from the two: 1920 / 320 = 6 and 1200
  // / 320 = 3.75 give the root of 50.06, about 7.07. With a dpi of 0 a non-zero side becomes
  // infinite, which is above the limit, while 0 / 0 is not a number, fails every ordered
  // comparison and so counts as a phone.
  const Case cases[] = {
      {1920, 1200, 320.0f, true},  // about 7.07 inches
      {1280, 720, 320.0f, false},  // about 4.59 inches
      {1950, 0, 300.0f, false},    // exactly 6.5 inches is a phone
      {1280, 720, 0.0f, true},     // infinite sides
      {0, 0, 0.0f, false},         // undefined
  };
  for (const Case& c : cases) {
    // Lets the manager judge the new screen afresh instead of keeping the answer of the previous
    // case.
    Manager::ResetForTests();
    world.fakes.host.screenWidth = c.width;
    world.fakes.host.screenHeight = c.height;
    world.fakes.host.screenDpi = c.dpi;
    EXPECT_EQ(Manager::SA_BAN_ID(), c.tablet ? AdIds::saTabBannerId : AdIds::saMobBannerId)
        << c.width << "x" << c.height << "@" << c.dpi;
    EXPECT_EQ(Manager::SA_INT_ID(),
              c.tablet ? AdIds::saTabInterstitialId : AdIds::saMobInterstitialId);
    // One video id serves phones and tablets.
    EXPECT_EQ(Manager::SA_VIDEO_ID(), AdIds::saVideoId);
  }
  EXPECT_EQ(Manager::PlacementId("40001"), 40001);
  // The whole text must be a number: "4x" gives 0 and not 4.
  EXPECT_EQ(Manager::PlacementId("4x"), 0);
  EXPECT_EQ(Manager::PlacementId(""), 0);
}

TEST_F(KidSafeAdapterTest, BannerPlaysOnlyOnceLoadedAndNotTwice) {
  int ready = 0;
  tsr::ads::SuperawesomeAds::BannerAd banner([&](tsr::ads::IBannerAd*) { ++ready; });
  ASSERT_EQ(sa().banners.size(), 1u);
  auto first = sa().banners[0];
  EXPECT_TRUE(first->parentalGateDisabled);
  EXPECT_TRUE(first->testModeDisabled);
  EXPECT_EQ(first->loads, (std::vector<int32_t>{Manager::PlacementId(Manager::SA_BAN_ID())}));
  banner.ShowAd(BannerPos::BOTTOM);  // not loaded yet
  // The early request is dropped, not kept for later: the single play checked below has the
  // position of the later TOP request.
  EXPECT_EQ(first->playCount, 0);
  first->Fire(SuperAwesomeEvent::Loaded);
  EXPECT_EQ(ready, 1);
  banner.ShowAd(BannerPos::TOP);
  banner.ShowAd(BannerPos::TOP);
  // The second TOP request finds the banner already playing and does not play it again.
  EXPECT_EQ(first->playCount, 1);
  EXPECT_EQ(first->position, FakeBannerPosition::Top);
}

TEST_F(KidSafeAdapterTest, HidingClosesTheBannerAndTheNextOneMustLoadBeforeItPlays) {
  tsr::ads::SuperawesomeAds::BannerAd banner({});
  sa().banners[0]->Fire(SuperAwesomeEvent::Loaded);
  banner.ShowAd(BannerPos::BOTTOM);
  banner.HideAd();
  EXPECT_EQ(sa().banners[0]->closeCount, 1);
  EXPECT_FALSE(sa().banners[0]->alive);
  // A closed banner is not reused. The hide creates its successor at once, which starts out not
  // loaded, so the next show is ignored until its own Loaded event.
  ASSERT_EQ(sa().banners.size(), 2u);
  banner.ShowAd(BannerPos::BOTTOM);
  EXPECT_EQ(sa().banners[1]->playCount, 0);
  sa().banners[1]->Fire(SuperAwesomeEvent::Loaded);
  banner.ShowAd(BannerPos::BOTTOM);
  EXPECT_EQ(sa().banners[1]->playCount, 1);
}

TEST_F(KidSafeAdapterTest, HidingOfflineStartsNoBannerUntilALaterOnlineHide) {
  tsr::ads::SuperawesomeAds::BannerAd banner({});
  sa().banners[0]->Fire(SuperAwesomeEvent::Loaded);
  SetOnline(false);
  banner.HideAd();
  // While offline the old banner is closed but no successor is made, which leaves the adapter with
  // nothing to play.
  EXPECT_EQ(sa().banners.size(), 1u);
  banner.ShowAd(BannerPos::BOTTOM);
  EXPECT_EQ(sa().banners[0]->playCount, 0);
  SetOnline(true);
  // Coming back online does not create the banner by itself; it takes another hide to do so.
  banner.HideAd();
  EXPECT_EQ(sa().banners.size(), 2u);
}

TEST_F(KidSafeAdapterTest, SwitchedOffSuperAwesomeNeverLoads) {
  world.fakes.remoteConfig.Set("sa_enabled_key", false);
  // Reads the switch from remote config, so it has to come after the value is set and before the
  // adapters are built.
  AdIds::Initialize();
  tsr::ads::SuperawesomeAds::BannerAd banner({});
  tsr::ads::SuperawesomeAds::InterstitialAd interstitial({});
  tsr::ads::SuperawesomeAds::RewardAd reward({}, {});
  // Building the adapters was the first chance to load; these calls try the later ones, and all of
  // them must respect the switch.
  banner.HideAd();
  interstitial.RequestAd();
  reward.RequestAd();
  EXPECT_TRUE(sa().banners.empty());
  EXPECT_TRUE(sa().interstitial.loads.empty());
  EXPECT_TRUE(sa().video.loads.empty());
}

TEST_F(KidSafeAdapterTest, AFailedBannerIsDiscardedAndRetriedWithAGrowingDelay) {
  sa().outcomes->banner = FakeLoadOutcome::Failed;
  tsr::ads::SuperawesomeAds::BannerAd banner({});
  // The first load fails at once; the retries follow 1, 2, 4 and 8 seconds after each failure.
  std::vector<size_t> counts;  // banners created by second i + 0.5
  world.Step(0.5);
  for (int second = 0; second < 16; ++second) {
    counts.push_back(sa().banners.size());
    world.Step(1.0);
  }
  // Retries fall at the running sums of the delays: 1, 1 + 2 = 3, 3 + 4 = 7 and 7 + 8 = 15
  // seconds. Sampling on the half second keeps clear of those moments, so counts[2], taken at 2.5
  // seconds, still shows 2 and counts[3], at 3.5, shows 3.
  EXPECT_EQ(counts[0], 1u);
  EXPECT_EQ(counts[1], 2u);
  EXPECT_EQ(counts[2], 2u);
  EXPECT_EQ(counts[3], 3u);
  EXPECT_EQ(counts[6], 3u);
  EXPECT_EQ(counts[7], 4u);
  EXPECT_EQ(counts[15], 5u);
  EXPECT_EQ(sa().LiveBannerCount(), 0);  // failed instances do not pile up in the scene
  // A success starts the delays over.
  sa().outcomes->banner = FakeLoadOutcome::Loaded;
  // The clock stands at 16.5 seconds and the next retry is due about 16 seconds after the failure
  // at 15, near 31. Twenty more seconds reach 36.5 and cover it.
  world.Step(20.0);
  EXPECT_TRUE(banner.IsBannerReady());
  EXPECT_EQ(banner.Retry().NextDelay(), tsr::ads::RetryBackoff::FIRST_DELAY);
}

TEST_F(KidSafeAdapterTest, RetryDelaysDoubleUpToAMinute) {
  kidoz().outcomes.interstitial = FakeLoadOutcome::Failed;
  tsr::ads::KidozAds::InterestialAd ad({});
  world.Step(250);  // retries at 1, 3, 7, 15, 31, 63, 123, 183 and 243 seconds
  EXPECT_EQ(ad.Retry().NextDelay(), tsr::ads::RetryBackoff::MAX_DELAY);
  auto retries = world.Events("ad_retry");
  // One event per failure: the first load and the nine retries above.
  ASSERT_EQ(retries.size(), 10u);
  std::vector<double> delays;
  for (size_t i = 0; i < 8; ++i) delays.push_back(retries[i]["delay"]);
  // After 32 the doubled delay would be 64, which is cut to 60; the eighth value shows that it
  // stays there.
  EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60}));
}

// A "kidoz" SDK that answers every load at once, inside the call, with a failure.
class FailingAtOnceKidoz : public FakeKidoz {
 public:
  // The failure reaches the adapter before its own load call has returned, so an adapter that
  // retried straight from the failure event would call itself without end.
  void LoadInterstitial(bool autoShow) override {
    loads.push_back(autoShow);
    FireLoadFailed("offline");
  }
};

TEST_F(KidSafeAdapterTest, AnSdkFailingInsideTheLoadCallIsRetriedLaterNotRecursively) {
  FailingAtOnceKidoz failing;
  // Swapped in before the adapter is built, because building it already starts a load.
  Services().kidoz = &failing;
  tsr::ads::KidozAds::InterestialAd ad({});
  EXPECT_EQ(failing.loads.size(), 1u);
  // The failure must leave the loading flag cleared even though it came before the load call
  // returned; a flag left set would block the retry.
  EXPECT_FALSE(ad.IsLoadingInProgress());
  world.Step(0.5);
  EXPECT_EQ(failing.loads.size(), 1u);
  world.Step(1.0);
  // At 1.5 seconds only the retry due at 1 has run. It failed as well, and the next one waits 2
  // more seconds.
  EXPECT_EQ(failing.loads.size(), 2u);
  // Put back before `failing` goes out of scope, so the services do not keep a pointer to a dead
  // object.
  Services().kidoz = &world.fakes.kidoz;
}

TEST_F(KidSafeAdapterTest, KidozSwitchedOffAtConstructionNeverLoadsThatRun) {
  world.fakes.remoteConfig.Set("kidoz_enabled_key", false);
  tsr::ads::KidozAds::InterestialAd ad({});
  // Too late for this adapter: it took the switch when it was built, and five seconds later it
  // still has not loaded.
  world.fakes.remoteConfig.Set("kidoz_enabled_key", true);
  world.Step(5);
  EXPECT_TRUE(kidoz().loads.empty());
  // The switch stops loads only; the SDK is still initialized, with the publisher id from the
  // settings.
  ASSERT_EQ(kidoz().initializations.size(), 1u);
  EXPECT_EQ(kidoz().initializations[0].first, Settings::Get().String("kidoz_publisher_id"));
}

TEST_F(KidSafeAdapterTest, KidozLoadsWithoutAutoShowAndReloadsAfterClose) {
  std::vector<std::string> events;
  tsr::ads::AdOutlets::sendEvent = [&](const std::string& a, const std::string& b,
                                       const std::string& c) {
    events.push_back(a + "|" + b + "|" + c);
  };
  int closed = 0;
  tsr::ads::KidozAds::InterestialAd ad([&] { ++closed; });
  // One load so far, with autoShow false, so the ad waits for ShowAd instead of opening when it is
  // ready.
  EXPECT_EQ(kidoz().loads, (std::vector<bool>{false}));
  ad.RequestAd();
  // The request is ignored because a load is still running.
  EXPECT_EQ(kidoz().loads.size(), 1u);
  kidoz().FireReady();
  EXPECT_TRUE(ad.IsAdReady());
  ad.ShowAd();
  kidoz().FireClosed();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ad.IsAdReady());
  // The close uses up the ad, so readiness is gone at once and the next load has begun.
  EXPECT_EQ(kidoz().loads.size(), 2u);
  EXPECT_EQ(events, (std::vector<std::string>{"read_ad|Showing|tsr.ads.KidozAds.InterestialAd"}));
}

TEST_F(KidSafeAdapterTest, TwoKidozAdaptersBothHearTheSdkAndNeitherStaysLoading) {
  int closed = 0;
  tsr::ads::KidozAds::InterestialAd first([&] { ++closed; });
  tsr::ads::KidozAds::InterestialAd second([&] { ++closed; });
  EXPECT_EQ(kidoz().initializations.size(), 2u);
  // Both adapters listen to the same SDK, so this one event has to clear the loading flag of each,
  // whichever of them asked for the load.
  kidoz().FireReady();
  EXPECT_TRUE(first.IsAdReady());
  EXPECT_TRUE(second.IsAdReady());
  EXPECT_FALSE(first.IsLoadingInProgress());
  EXPECT_FALSE(second.IsLoadingInProgress());
  first.ShowAd();
  kidoz().FireClosed();
  EXPECT_FALSE(first.IsAdReady());
  // The second adapter was not shown, but the close takes away its readiness too, as the SDK's ad
  // has been used.
  EXPECT_FALSE(second.IsAdReady());
}

TEST_F(KidSafeAdapterTest, SuperAwesomeInterstitialConfiguresItsNetworkAndReportsShows) {
  std::vector<std::string> events;
  tsr::ads::AdOutlets::sendEvent = [&](const std::string& a, const std::string& b,
                                       const std::string& c) {
    events.push_back(a + "|" + b + "|" + c);
  };
  int closed = 0;
  tsr::ads::SuperawesomeAds::InterstitialAd ad([&] { ++closed; });
  // These options are set while the adapter is built, before a show can depend on them.
  EXPECT_TRUE(sa().interstitialBackButtonEnabled);
  EXPECT_TRUE(sa().interstitialParentalGateDisabled);
  EXPECT_TRUE(sa().interstitialLandscape);
  EXPECT_EQ(sa().interstitial.loads, (std::vector<int32_t>{InterstitialId()}));
  sa().FireInterstitial(InterstitialId(), SuperAwesomeEvent::Loaded);
  ad.RequestAd();
  // An ad that is already loaded turns a further request into a no-op.
  EXPECT_EQ(sa().interstitial.loads.size(), 1u);
  ASSERT_TRUE(ad.IsAdReady());
  ad.ShowAd();
  sa().FireInterstitial(InterstitialId(), SuperAwesomeEvent::Closed);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(sa().interstitial.loads.size(), 2u);
  EXPECT_EQ(events,
            (std::vector<std::string>{"sa_ad|Showing|tsr.ads.SuperawesomeAds.InterstitialAd"}));
}

TEST_F(KidSafeAdapterTest, SuperAwesomeFailuresOfflineLeaveTheAdIdleUntilItsNextClose) {
  tsr::ads::SuperawesomeAds::InterstitialAd ad({});
  SetOnline(false);
  sa().FireInterstitial(InterstitialId(), SuperAwesomeEvent::FailedToLoad);
  world.Step(5);
  // Five seconds would cover the first retries, due at 1 and 3 seconds, so a count of 1 shows that
  // a failure while offline schedules none.
  EXPECT_EQ(sa().interstitial.loads.size(), 1u);
  // The flag is cleared all the same, so the ad does not look busy to a later request.
  EXPECT_FALSE(ad.IsLoadingInProgress());
}

TEST_F(KidSafeAdapterTest, RewardVideoRequestsBeforeItsSettingsAndWaitsOffline) {
  SetOnline(false);
  tsr::ads::SuperawesomeAds::RewardAd offline({}, {});
  EXPECT_TRUE(sa().video.loads.empty());
  // The video options are applied even though the load was held back by the missing network.
  EXPECT_TRUE(sa().videoSmallClickDisabled && sa().videoBackButtonDisabled &&
              sa().videoCloseButtonDisabled && sa().videoCloseAtEndEnabled &&
              sa().videoParentalGateDisabled && sa().videoTestModeDisabled);
  SetOnline(true);
  int closed = 0;
  tsr::ads::SuperawesomeAds::RewardAd reward([&] { ++closed; }, {});
  int32_t id = Manager::PlacementId(Manager::SA_VIDEO_ID());
  // Exactly one load, made by the new adapter as it was built: the earlier one does not start by
  // itself when the network returns.
  EXPECT_EQ(sa().video.loads, (std::vector<int32_t>{id}));
  reward.RequestAd();
  EXPECT_EQ(sa().video.loads.size(), 1u);
  sa().FireVideo(id, SuperAwesomeEvent::Loaded);
  reward.ShowAd();
  sa().FireVideo(id, SuperAwesomeEvent::Closed);
  EXPECT_EQ(closed, 1);
  // The close both calls back and starts the next load.
  EXPECT_EQ(sa().video.loads.size(), 2u);
}

}  // namespace
