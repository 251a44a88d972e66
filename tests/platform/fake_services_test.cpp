/*
 * Checks the fake platform services themselves, since tests built on them are worth no more than
 * the fakes. A scripted outcome is queued on the main thread and delivered by
 * `MainThread::Drain()`, not inside the call that caused it, which leaves a caller time to set its
 * callbacks afterwards. An answer is dropped if its ad was destroyed or its fake is gone by then.
 * Availability and permission state can be asked for directly, and the analytics fake may be used
 * from several threads.
 */
#include "platform/fake/fake_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/compat.h"
#include "engine/core/main_thread.h"
#include "platform/platform.h"

namespace {

// The main thread queue is shared by the whole process. It is emptied before and after each test
// so that no queued callback runs in another test and touches locals that are gone.
struct FakesTest : ::testing::Test {
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }
};

TEST_F(FakesTest, InstallPointsServicesAtTheFakesAndTheDestructorClearsThem) {
  FakeUrlOpener byHand;
  {
    FakeServices fakes;
    fakes.Install();
    EXPECT_EQ(Services().prefs, &fakes.prefs);
    EXPECT_EQ(Services().videoPlayer, &fakes.videoPlayer);
    EXPECT_EQ(Services().review, &fakes.review);
    // Replaces one installed pointer by hand. The destructor of the fakes clears the pointers that
    // still lead to its own members and leaves this one, so a later installation isn't wiped out.
    Services().urlOpener = &byHand;
  }
  EXPECT_EQ(Services().prefs, nullptr);
  EXPECT_EQ(Services().kidoz, nullptr);
  EXPECT_EQ(Services().urlOpener, &byHand);
  // `byHand` is a local, so the global table has to let go of it before the test returns.
  Services() = PlatformServices{};
}

TEST_F(FakesTest, ScriptedAdOutcomesArriveInTheNextDrainAndOnlyToLiveAds) {
  FakeMobileAds ads;
  ads.outcomes->banner = FakeLoadOutcome::Loaded;
  ads.outcomes->interstitial = FakeLoadOutcome::Failed;
  int loaded = 0;
  std::string failure;
  auto banner =
      ads.CreateBannerView("unit", MobileAdsBannerSize::FullWidth, MobileAdsPosition::Top);
  banner->LoadAd(AdRequestBuilder().TagForChildDirectedTreatment(true).Build());
  banner->onAdLoaded = [&] { ++loaded; };  // subscribed after the load call, as adapters do
  auto gone = ads.CreateBannerView("unit", MobileAdsBannerSize::FullWidth, MobileAdsPosition::Top);
  gone->onAdLoaded = [&] { ++loaded; };
  gone->LoadAd({});
  // Destroyed with its load still queued. The drain then counts one loaded banner, not two, and
  // one live banner.
  gone->Destroy();
  auto interstitial = ads.CreateInterstitial("inter");
  interstitial->onAdFailedToLoad = [&](const std::string& message) { failure = message; };
  interstitial->LoadAd({});
  EXPECT_EQ(loaded, 0);

  MainThread::Drain();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failure, "No fill");
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_EQ(ads.LiveBannerCount(), 1);
  EXPECT_EQ(ads.banners[0]->requests[0].tagForChildDirectedTreatment, true);
}

TEST_F(FakesTest, AnswersOfAFakeThatIsGoneAreDropped) {
  int answers = 0;
  {
    auto kidoz = std::make_unique<FakeKidoz>();
    kidoz->outcomes.interstitial = FakeLoadOutcome::Loaded;
    kidoz->onInterstitialReady.Subscribe(
        Delegate<const std::string&>::Function([&](const std::string&) { ++answers; }));
    // Both answers are queued inside this block, and their fakes are destroyed before the drain,
    // so neither may arrive.
    kidoz->LoadInterstitial(false);
    FakePermissions permissions;
    permissions.autoAnswer = PermissionAnswer::Granted;
    permissions.RequestPermission("p", [&](PermissionAnswer) { ++answers; });
  }
  MainThread::Drain();
  EXPECT_EQ(answers, 0);
}

TEST_F(FakesTest, PermissionAnswersAreScripted) {
  FakePermissions permissions;
  std::vector<PermissionAnswer> answers;
  auto record = [&](PermissionAnswer answer) { answers.push_back(answer); };
  permissions.RequestPermission("storage", record);
  // `Answer` returns how many waiting requests it answered. The callback gets its value whatever
  // the answer is, `NotYetDecided` included, so the permission has to be requested anew
  // afterwards.
  EXPECT_EQ(permissions.Answer(PermissionAnswer::NotYetDecided), 1);
  permissions.RequestPermission("storage", record);
  permissions.Answer(PermissionAnswer::Denied);
  EXPECT_FALSE(permissions.CheckPermission("storage"));
  permissions.autoAnswer = PermissionAnswer::Granted;
  permissions.RequestPermission("storage", record);
  // The two answers given by hand have arrived without a drain. The automatic one is queued like
  // an ad outcome and comes third, after `Drain`.
  EXPECT_EQ(answers.size(), 2u);
  MainThread::Drain();
  EXPECT_EQ(answers,
            (std::vector<PermissionAnswer>{PermissionAnswer::NotYetDecided,
                                           PermissionAnswer::Denied, PermissionAnswer::Granted}));
  EXPECT_TRUE(permissions.CheckPermission("storage"));
}

TEST_F(FakesTest, SuperAwesomeAvailabilityFollowsLoadsAndPlaysAndTheLastCallbackGetsEvents) {
  FakeSuperAwesome sdk;
  std::vector<std::string> first;
  std::vector<std::string> last;
  sdk.SetInterstitialCallback(
      [&](int32_t, SuperAwesomeEvent e) { first.emplace_back(SuperAwesomeEventName(e)); });
  // A second callback takes the place of the first, which is why `first` stays empty to the end.
  sdk.SetInterstitialCallback(
      [&](int32_t, SuperAwesomeEvent e) { last.emplace_back(SuperAwesomeEventName(e)); });
  sdk.outcomes->interstitial = FakeLoadOutcome::Loaded;
  sdk.outcomes->closeOnShow = true;
  sdk.LoadInterstitial(40003);
  EXPECT_FALSE(sdk.HasInterstitialAdAvailable(40003));
  MainThread::Drain();
  EXPECT_TRUE(sdk.HasInterstitialAdAvailable(40003));
  EXPECT_FALSE(sdk.HasInterstitialAdAvailable(40004));
  sdk.PlayInterstitial(40003);
  // Playing uses up the ad at once, even though its `Closed` event is still waiting in the queue.
  EXPECT_FALSE(sdk.HasInterstitialAdAvailable(40003));
  MainThread::Drain();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(last, (std::vector<std::string>{"Loaded", "Closed"}));
}

TEST_F(FakesTest, AnalyticsTakesEventsFromManyThreads) {
  if (!compat::HAS_THREADS) GTEST_SKIP() << "this build has no threads";
  FakeAnalytics analytics;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&analytics, t] {
      for (int i = 0; i < 100; ++i) analytics.LogEvent("e", "thread", std::to_string(t));
    });
  }
  for (auto& thread : threads) thread.join();
  // Four threads with 100 events each give 400; a lost update would leave fewer. All threads are
  // joined first, so nothing is still writing.
  EXPECT_EQ(analytics.Events().size(), 400u);

  // With automatic completion off, the repair stays pending until `CompletePending`, which is
  // called from another thread as a real SDK might do. The join guarantees that `repaired` is
  // written before it is read.
  analytics.autoComplete = false;
  analytics.SetDependencyStatus(DependencyStatus::UnavailableUpdateRequired);
  bool repaired = false;
  analytics.FixDependencies([&] { repaired = true; });
  std::thread([&] { analytics.CompletePending(); }).join();
  EXPECT_TRUE(repaired);
  EXPECT_EQ(analytics.CheckDependencies(), DependencyStatus::Available);
}

}  // namespace
