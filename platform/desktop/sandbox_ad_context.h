#pragma once
// What the three sandbox ad SDKs share: per-network fill rate and load delay from the settings
// ("sandbox.<network>.fill", "sandbox.<network>.delay"), one random generator seeded from
// "sandbox.seed" (the same outcomes on every run with the same seed), and a timer list that
// the frame's platform step runs (Pump). A load answers only after its delay, never inside the
// call; offline it fails. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

class SandboxAdContext {
 public:
  SandboxAdContext();

  // Answers a load of `network`: `done(true, "")` after the network's delay when the host is
  // online and the fill roll succeeds, else `done(false, reason)`. Returns the timer's id.
  uint64_t Load(const std::string& network, std::function<void(bool, const std::string&)> done);
  // Runs `work` after `seconds` of real time. Returns an id for Cancel.
  uint64_t After(double seconds, std::function<void()> work);
  void Cancel(uint64_t id);
  // Runs the timers that are due. Called once per frame.
  void Pump();
  // Seconds of real time until the soonest timer is due (infinity with none).
  double SecondsToNextTimer() const;

  double Fill(const std::string& network) const;
  double Delay(const std::string& network) const;

 private:
  struct Timer {
    uint64_t id;
    double due;
    std::function<void()> work;
  };

  std::mt19937 random;
  std::vector<Timer> timers;
  uint64_t nextId = 0;
};
