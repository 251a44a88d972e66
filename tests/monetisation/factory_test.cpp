/*
 * Checks how a network list becomes adapters: the text is split at its bars, and each piece that
 * names an adapter of the requested kind yields one, in list order. The adapters are compared by
 * FullTypeName, so no ad has to load for these checks.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "monetisation/ad_network_factory_service.h"
#include "monetisation/remote_service.h"
#include "tests/monetisation/ad_fixture.h"

namespace {

using tsr::ads::AdNetworkFactoryService;

// A template, so that one helper serves banner, interstitial and reward lists alike; it only needs
// FullTypeName.
template <typename Ad>
std::vector<std::string> Names(const std::vector<std::unique_ptr<Ad>>& ads) {
  std::vector<std::string> names;
  for (const auto& ad : ads) names.push_back(ad->FullTypeName());
  return names;
}

TEST(NetworkListTest, SplitsAtEveryBarKeepingEmptyPieces) {
  struct Case {
    std::string list;
    std::vector<std::string> names;
  };
  // A list with n bars gives n + 1 pieces, so "a||b" gives three and the empty text gives one
  // empty piece, not none. Spaces and letter case are kept.
  const Case cases[] = {
      {"", {""}},
      {"admob", {"admob"}},
      {"a||b", {"a", "", "b"}},
      {"|admob|", {"", "admob", ""}},
      {" admob|Admob", {" admob", "Admob"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdNetworkFactoryService::SplitNetworks(c.list), c.names) << c.list;
}

class FactoryTest : public AdTest {};

TEST_F(FactoryTest, DefaultListsYieldTheirAdaptersInListOrder) {
  auto banners = AdNetworkFactoryService::GetBannerAds(RemoteService::DEFAULT_BANNER_NETWORKS, {});
  EXPECT_EQ(Names(banners),
            (std::vector<std::string>{"tsr.ads.SuperawesomeAds.BannerAd", "tsr.ads.adex.BannerAd",
                                      "tsr.ads.readadex.BannerAd", "tsr.ads.admob.BannerAd"}));
  auto interstitials =
      AdNetworkFactoryService::GetInterestialAds(RemoteService::DEFAULT_INTERESTIAL_NETWORKS, {});
  EXPECT_EQ(Names(interstitials),
            (std::vector<std::string>{
                "tsr.ads.SuperawesomeAds.InterstitialAd", "tsr.ads.adex.InterestialAd",
                "tsr.ads.readadex.InterestialAd", "tsr.ads.admob.InterestialAd",
                "tsr.ads.KidozAds.InterestialAd", "tsr.ads.InternalAds.InterstitialAd"}));
  auto rewards =
      AdNetworkFactoryService::GetRewardAds(RemoteService::DEFAULT_REWARD_NETWORKS, {}, {});
  EXPECT_EQ(Names(rewards), (std::vector<std::string>{"tsr.ads.SuperawesomeAds.RewardAd"}));
}

TEST_F(FactoryTest, NamesWithoutAnAdapterOfTheKindAreSkippedAndTheRestIsBuilt) {
  // The switch is static and would carry over into later tests, so it is turned off again right
  // after the call.
  Debug::SetEnabled(true);
  auto banners = AdNetworkFactoryService::GetBannerAds(
      "Admob| admob|kidoz|local|appodeal||superawesome|nope", {});
  Debug::SetEnabled(false);
  // Of eight pieces one survives: "Admob" fails on case, " admob" on its space, and the empty
  // piece and the rest have no banner adapter.
  EXPECT_EQ(Names(banners), (std::vector<std::string>{"tsr.ads.SuperawesomeAds.BannerAd"}));
  EXPECT_TRUE(AdNetworkFactoryService::GetBannerAds("", {}).empty());
  EXPECT_TRUE(AdNetworkFactoryService::GetInterestialAds("", {}).empty());
  // The trailing space alone is enough to lose "admob ".
  EXPECT_TRUE(AdNetworkFactoryService::GetInterestialAds("appodeal|admob ", {}).empty());
  auto rewards = AdNetworkFactoryService::GetRewardAds("admob|kidoz|local|superawesome", {}, {});
  EXPECT_EQ(Names(rewards), (std::vector<std::string>{"tsr.ads.SuperawesomeAds.RewardAd"}));
}

TEST_F(FactoryTest, ANameListedTwiceGivesTwoIndependentAdapters) {
  auto banners = AdNetworkFactoryService::GetBannerAds("admob|admob", {});
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_NE(banners[0].get(), banners[1].get());
  banners[0]->ShowAd(tsr::ads::BannerPos::BOTTOM);
  banners[1]->ShowAd(tsr::ads::BannerPos::BOTTOM);
  // Two live views show that the adapters do not share one: a second show through a shared view
  // would leave a single one.
  EXPECT_EQ(world.fakes.mobileAds.LiveBannerCount(), 2);
}

}  // namespace
