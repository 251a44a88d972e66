#pragma once
// A test world for the ad layer: the built-in settings (account values), a session count, the
// network lists a test chooses, and shorthand for what the fake SDKs saw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/app_constants.h"
#include "monetisation/ad_ids.h"
#include "platform/settings.h"
#include "tests/support/test_world.h"

class AdTest : public ::testing::Test {
 protected:
  AdTest() {
    Settings::Get().Clear();
    Settings::Get().MergeFile(std::string(RHYMEBOX_SOURCE_DIR) + "/assets/settings.json");
    AdIds::ApplySettings(Settings::Get());
    SetSession(2);
  }
  ~AdTest() override { Settings::Get().Clear(); }

  void SetSession(int count) { world.fakes.prefs.SetInt(AppConstants::SESSIONCOUNTER, count); }
  void SetLists(const std::string& banners, const std::string& interstitials,
                const std::string& rewards = "superawesome") {
    world.fakes.remoteConfig.Set("BANNER_NETWORKS_KEY", banners);
    world.fakes.remoteConfig.Set("INTERESTIAL_NETWORKS_KEY", interstitials);
    world.fakes.remoteConfig.Set("REWARD_NETWORKS_KEY", rewards);
  }
  void SetOnline(bool online) {
    world.fakes.host.reachability = online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                           : NetworkReachability::NotReachable;
  }
  // Status values of the interstitial events seen so far.
  std::vector<std::string> StatusEvents() const {
    std::vector<std::string> out;
    for (const auto& e : world.Events("interstitial_status")) out.push_back(e["status"]);
    return out;
  }

  TestWorld world;
};
