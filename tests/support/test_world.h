#pragma once
// A world for tests: the engine on a virtual clock, every outside service faked, a new App,
// and the trace captured. Step() runs frames of 1/60 s.

#include "engine/core/engine.h"
#include "platform/fake/fake_services.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class App;

class TestWorld {
 public:
  TestWorld();
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  // One frame after `seconds` of virtual time.
  void Frame(double seconds = 1.0 / 60.0);
  // Frames of 1/60 s until `seconds` have passed.
  void Step(double seconds);
  // Frames until `done` holds or `maxSeconds` pass; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 30.0);

  // Holds the open parental gate's button to the end of its fill and lets go; false when no
  // gate is open.
  bool PassGate();

  // Starts the app as a launch does (the start-up scene) and runs until "MainScene" is up.
  void Launch();
  // Ends the process (quit callbacks, prefs kept) and starts a fresh engine over the same
  // stored data: the next Launch() is a new session.
  void Restart();

  // The wall clock (UTC seconds) that the app's date arithmetic reads. It moves with the
  // virtual clock; JumpWallClock moves it alone (time between two sessions).
  int64_t WallClock() const;
  void JumpWallClock(int64_t seconds) { wallOffset_ += seconds; }
  static int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // Trace events seen so far.
  const std::vector<nlohmann::json>& Events() const { return events_; }
  std::vector<nlohmann::json> Events(const std::string& name) const;
  bool Saw(const std::string& name) const { return !Events(name).empty(); }
  void ClearEvents() { events_.clear(); }

  // An object by path from a root ("Canvas/Popup/Close") or by unique name; null otherwise.
  GameObject* Find(const std::string& pathOrName) const;

  Engine& engine() { return *engine_; }
  VirtualClock clock;
  FakeServices fakes;

 private:
  void StartEngine();
  void StopEngine();

  std::unique_ptr<App> app_;
  Engine* engine_ = nullptr;  // the app's

  std::vector<nlohmann::json> events_;
  int traceListener_ = 0;
  int64_t wallStart_ = 0;
  int64_t wallOffset_ = 0;
  double videoMs_ = 0.0;
};
