#pragma once
// The "kidoz" SDK for tests: records initialisations, loads and shows; Fire* raise its events.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/liveness.h"
#include "platform/fake/fake_ad_outcomes.h"
#include "platform/kidoz.h"

class FakeKidoz : public KidozSdk {
 public:
  void Initialize(const std::string& publisherId, const std::string& securityToken) override {
    initializations.emplace_back(publisherId, securityToken);
  }
  void LoadInterstitial(bool autoShow) override;
  void ShowInterstitial() override;

  void FireReady();
  void FireClosed();
  void FireLoadFailed(const std::string& text = "No fill");

  FakeAdOutcomes outcomes;
  std::vector<std::pair<std::string, std::string>> initializations;
  // The autoShow flag of each load.
  std::vector<bool> loads;
  int showCount = 0;
  bool ready = false;

 private:
  Liveness lifetime;
};
