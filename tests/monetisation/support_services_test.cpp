/*
 * Checks the services that tell the ad code about connectivity and about the app being paused,
 * resumed or quit, and the engine components beneath them. The services are static and hold
 * delegates, each recognised by the address of a tag. Reachability is sampled as the world steps,
 * so a change is reported at a later sample and not inside `SetOnline`.
 */
#include <gtest/gtest.h>

#include "monetisation/app_state_service.h"
#include "monetisation/engine_app_state.h"
#include "monetisation/engine_routine.h"
#include "monetisation/net_status_service.h"
#include "tests/monetisation/ad_fixture.h"

namespace {

using tsr::appstate::AppStateService;
using tsr::appstate::APPSTATETYPE;
using tsr::appstate::EngineAppState;
using tsr::netStatus::NETSTATUS;
using tsr::netStatus::NetStatusService;

class SupportServicesTest : public AdTest {};

TEST_F(SupportServicesTest, ASubscriberLearnsTheStatusAtOnceAndOthersAreNotCalled) {
  std::vector<std::string> seen;
  int tagA = 0, tagB = 0;
  NetStatusService::SubscribeNetStatusChange(Delegate<NETSTATUS>::Function(
      [&](NETSTATUS s) { seen.push_back(std::string("A:") + ToString(s)); }, &tagA));
  SetOnline(false);  // before the first sample the status is still AVAILABLE
  world.Step(2.1);
  NetStatusService::SubscribeNetStatusChange(Delegate<NETSTATUS>::Function(
      [&](NETSTATUS s) { seen.push_back(std::string("B:") + ToString(s)); }, &tagB));
  // A hears the status on subscribing and again at the change. B joins late and hears the current
  // status at once, and A gets no repeat of it.
  EXPECT_EQ(seen, (std::vector<std::string>{"A:AVAILABLE", "A:NOT_AVAILABLE", "B:NOT_AVAILABLE"}));
  // A change that lasts is reported once, not at every sample.
  world.Step(10);
  EXPECT_EQ(seen.size(), 3u);
  // Removing a stranger changes nothing; removing A leaves B alone.
  int stranger = 0;
  // The tag's address alone identifies a subscriber, so an empty function is enough to
  // unsubscribe.
  NetStatusService::UnsubscribeNetStatusChange(Delegate<NETSTATUS>::Function({}, &stranger));
  NetStatusService::UnsubscribeNetStatusChange(Delegate<NETSTATUS>::Function({}, &tagA));
  SetOnline(true);
  world.Step(2.1);
  EXPECT_EQ(seen.back(), "B:AVAILABLE");
  // Three entries from before plus B's `AVAILABLE` make four; a fifth would mean that A was still
  // subscribed.
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SupportServicesTest, PauseResumeAndQuitReachSubscribers) {
  std::vector<APPSTATETYPE> seen;
  int tag = 0;
  AppStateService::SubscribeAppStatusChange(
      Delegate<APPSTATETYPE>::Function([&](APPSTATETYPE t) { seen.push_back(t); }, &tag));
  world.engine().SetApplicationPaused(true);
  world.engine().SetApplicationPaused(false);
  world.engine().NotifyQuit();
  // Pausing and quitting give the same value, so a subscriber can't tell them apart.
  EXPECT_EQ(seen, (std::vector<APPSTATETYPE>{APPSTATETYPE::PAUSE_OR_QUIT, APPSTATETYPE::RESUME,
                                             APPSTATETYPE::PAUSE_OR_QUIT}));
  // The handler writes into a local vector, so it has to be removed before the test ends.
  AppStateService::UnsubscribeAppStatusChange(Delegate<APPSTATETYPE>::Function({}, &tag));
}

TEST_F(SupportServicesTest, TheAppStateHookIsOneComponentThatKeepsEveryCallbackPair) {
  EngineAppState* hook = EngineAppState::GenericInstance();
  EXPECT_EQ(EngineAppState::GenericInstance(), hook);
  EXPECT_EQ(hook->gameObject()->name, "GENERIC");
  EXPECT_TRUE(hook->gameObject()->dontDestroyOnLoad);
  int first = 0, second = 0;
  hook->SetCallbacks(Delegate<bool>::Function([&](bool) { ++first; }), {});
  // A second call adds its pair and doesn't replace the first, so one pause raises both counters.
  hook->SetCallbacks(Delegate<bool>::Function([&](bool) { ++second; }), {});
  world.engine().SetApplicationPaused(true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // The component may outlive this test body, while the callbacks refer to its local counters.
  hook->onAppPause.Clear();
  // The routine runner is a second object of the same name.
  auto* runner =
      dynamic_cast<tsr::routines::EngineRoutine*>(tsr::routines::EngineRoutine::GenericInsance());
  ASSERT_NE(runner, nullptr);
  EXPECT_NE(runner->gameObject(), hook->gameObject());
  EXPECT_EQ(runner->gameObject()->name, "GENERIC");
  EXPECT_EQ(tsr::routines::EngineRoutine::GetGenericInstance(), runner);
}

TEST_F(SupportServicesTest, TheSamplerOutlivesSceneLoads) {
  // The result is dropped: the call puts the service to use before `Launch` loads scenes.
  NetStatusService::Status();
  world.Launch();
  SetOnline(false);
  world.Step(2.1);
  EXPECT_EQ(NetStatusService::Status(), NETSTATUS::NOT_AVAILABLE);
}

}  // namespace
