/*
 * Follows an interstitial request from ShowAdIfApplicable to the caller's callback. The service
 * takes the first ready adapter in list order, or only the in-house one while offline, and calls
 * back at once if nothing can be shown. Otherwise the callback waits until the ad is closed, and
 * the HIDE status follows it. Adapters are built on first use, so tests set the lists first and
 * call InterestialAds() when they need a network ad loaded before the request.
 */
#include <gtest/gtest.h>

#include <functional>

#include "monetisation/banner_service.h"
#include "monetisation/interestial_service.h"
#include "monetisation/networks/internal_interstitial_ad.h"
#include "monetisation/remote_service.h"
#include "tests/monetisation/ad_fixture.h"

namespace {

using tsr::ads::InterestialService;
using tsr::ads::INTERESTIALTYPE;

class InterestialServiceTest : public AdTest {
 protected:
  // Finds the in-house adapter by its type, wherever it stands in the list. Gives null if the list
  // has none, and also if the adapter has no view at the moment.
  InternalAd* LocalView() {
    for (const auto& ad : InterestialService::InterestialAds()) {
      if (auto* local = dynamic_cast<tsr::ads::InternalAds::InterstitialAd*>(ad.get())) {
        return local->View();
      }
    }
    return nullptr;
  }
};

TEST_F(InterestialServiceTest, AnEmptyListCallsBackAtOnceEveryTime) {
  SetLists("", "");
  int calls = 0;
  for (int i = 0; i < 3; ++i) InterestialService::ShowAdIfApplicable([&] { ++calls; });
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(StatusEvents().empty());
  // With nothing to show the service answers at once, so this covers a null callback on that path.
  InterestialService::ShowAdIfApplicable(nullptr);
}

TEST_F(InterestialServiceTest, OnlineTheFirstReadyAdapterInListOrderIsShownBetweenShowAndHide) {
  SetLists("", "kidoz|admob|local");
  auto& admob = world.fakes.mobileAds;
  ASSERT_EQ(admob.interstitials.size(), 0u);
  // Building the adapters starts the first load; before this call the fake has no interstitial to
  // fire events on.
  InterestialService::InterestialAds();
  ASSERT_EQ(admob.interstitials.size(), 1u);
  // "kidoz" comes first in the list but is not loaded, so the service has to pass over it to
  // "admob".
  admob.interstitials[0]->FireLoaded();
  std::vector<std::string> order;
  InterestialService::SubscribeInterestialStatusChange(
      Delegate<INTERESTIALTYPE>::Function([&](INTERESTIALTYPE t) {
        order.push_back(t == INTERESTIALTYPE::SHOW ? "SHOW" : "HIDE");
        if (t == INTERESTIALTYPE::SHOW) {
          // A count of 0 inside the listener proves that SHOW is sent before the SDK is asked to
          // show, so listeners can react before the ad covers the screen.
          EXPECT_EQ(admob.interstitials[0]->showCount, 0);
        }
      }));
  int calls = 0;
  InterestialService::ShowAdIfApplicable([&] {
    ++calls;
    order.push_back("callback");
  });
  EXPECT_EQ(admob.interstitials[0]->showCount, 1);
  EXPECT_EQ(world.fakes.kidoz.showCount, 0);
  EXPECT_EQ(calls, 0);
  admob.interstitials[0]->FireClosed();
  EXPECT_EQ(calls, 1);
  // The callback runs before HIDE. A caller can therefore ask for another ad before listeners hear
  // that the screen is free.
  EXPECT_EQ(order, (std::vector<std::string>{"SHOW", "callback", "HIDE"}));
  // The next ad starts loading as soon as this one is closed.
  EXPECT_EQ(admob.interstitials.size(), 2u);
  EXPECT_EQ(admob.interstitials[0]->destroyCount, 1);
}

TEST_F(InterestialServiceTest, WithNoNetworkAdLoadedTheInHouseAdIsShown) {
  SetLists("", RemoteService::DEFAULT_INTERESTIAL_NETWORKS);
  int calls = 0;
  InterestialService::ShowAdIfApplicable([&] { ++calls; });
  // The default list ends with "local", and none of the network ads has loaded at this point, so
  // the choice falls through to it.
  InternalAd* view = LocalView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->gameObject()->ActiveSelf());
  EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"SHOW"}));
  view->OnClose();
  view->OnClose();  // a second press of close ends nothing more
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"SHOW", "HIDE"}));
}

TEST_F(InterestialServiceTest, OfflineOnlyTheInHouseAdShowsWithoutShowButWithHide) {
  SetLists("", "admob|local");
  InterestialService::InterestialAds();
  world.fakes.mobileAds.interstitials[0]->FireLoaded();
  SetOnline(false);
  int calls = 0;
  InterestialService::ShowAdIfApplicable([&] { ++calls; });
  // The "admob" ad is loaded and stands first in the list, yet it is passed over because the
  // network is down.
  EXPECT_EQ(world.fakes.mobileAds.interstitials[0]->showCount, 0);
  ASSERT_TRUE(LocalView()->gameObject()->ActiveSelf());
  EXPECT_TRUE(StatusEvents().empty());
  LocalView()->OnClose();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"HIDE"}));
}

TEST_F(InterestialServiceTest, OfflineWithoutAnInHouseAdCallsBackAtOnce) {
  SetLists("", "admob");
  InterestialService::InterestialAds();
  world.fakes.mobileAds.interstitials[0]->FireLoaded();
  SetOnline(false);
  int calls = 0;
  InterestialService::ShowAdIfApplicable([&] { ++calls; });
  // A loaded network ad does not count while offline, so the caller is released at once instead of
  // waiting for a close that would not come.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(world.fakes.mobileAds.interstitials[0]->showCount, 0);
  EXPECT_TRUE(StatusEvents().empty());
}

TEST_F(InterestialServiceTest, ACallbackOfNoneStillEndsWithHide) {
  SetLists("", "local");
  InterestialService::ShowAdIfApplicable(nullptr);
  LocalView()->OnClose();
  EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"SHOW", "HIDE"}));
}

TEST_F(InterestialServiceTest, ARequestWhileAnAdIsOnScreenIsAnsweredAtOnceAndNoCallbackIsLost) {
  SetLists("", "local");
  int first = 0;
  int second = 0;
  InterestialService::ShowAdIfApplicable([&] { ++first; });
  InterestialService::ShowAdIfApplicable([&] { ++second; });
  // The second request is neither queued nor shown: its callback runs at once, while the first one
  // stays pending until the close.
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  LocalView()->OnClose();
  EXPECT_EQ(first, 1);
  // Still 1, so the close does not answer the second caller again.
  EXPECT_EQ(second, 1);
  // And the view can be shown again afterwards.
  InterestialService::ShowAdIfApplicable([&] { ++first; });
  LocalView()->OnClose();
  EXPECT_EQ(first, 2);
}

TEST_F(InterestialServiceTest, ACallerThatAsksAgainFromItsCallbackIsServedAndHideComesOnce) {
  SetLists("", "local");
  int calls = 0;
  // A std::function, because the lambda has to name itself to ask again. It is captured by
  // reference and so must outlive both shows.
  std::function<void()> askAgain = [&] {
    if (++calls == 1) InterestialService::ShowAdIfApplicable(askAgain);
  };
  InterestialService::ShowAdIfApplicable(askAgain);
  LocalView()->OnClose();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(InterestialService::IsShowing());
  EXPECT_TRUE(LocalView()->gameObject()->ActiveSelf());
  // The first close ran the callback, which opened a second ad, so the service skips HIDE: an ad
  // is on screen again. The second close brings calls to 2, asks for nothing more and lets the
  // single HIDE through.
  EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"SHOW", "SHOW"}));
  LocalView()->OnClose();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(InterestialService::IsShowing());
  EXPECT_EQ(StatusEvents(), (std::vector<std::string>{"SHOW", "SHOW", "HIDE"}));
}

TEST_F(InterestialServiceTest, TheRewardListBuildsRewardedAdaptersThatLoad) {
  SetLists("", "", "superawesome|admob");
  // "admob" has no reward adapter, so two names give one adapter, and its first load starts as it
  // is built.
  EXPECT_EQ(InterestialService::RewardAds().size(), 1u);
  EXPECT_EQ(world.fakes.superAwesome.video.loads.size(), 1u);
}

}  // namespace
