#pragma once
// What the fake ad SDKs do with a load request. Manual: nothing until the test fires an
// event. Loaded / Failed: the outcome arrives through the main-thread queue (the next frame),
// as a real SDK's would. `closeOnShow` closes a shown full-screen ad in the following frame.
// Shared with the ad objects an SDK created, which may outlive it.

#include <string>

enum class FakeLoadOutcome { Manual, Loaded, Failed };

struct FakeAdOutcomes {
  FakeLoadOutcome banner = FakeLoadOutcome::Manual;
  FakeLoadOutcome interstitial = FakeLoadOutcome::Manual;
  FakeLoadOutcome video = FakeLoadOutcome::Manual;
  std::string failureMessage = "No fill";
  bool closeOnShow = false;
};
