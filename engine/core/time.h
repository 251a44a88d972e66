#pragma once
// Frame time as components see it. All values in seconds. Set by the frame, main thread.

#include <cstdint>

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds of real time from an arbitrary origin; never goes back.
  virtual double Now() const = 0;
};

// The wall clock (steady).
class RealClock : public Clock {
 public:
  double Now() const override;
};

// The wall clock plus every wait that was skipped rather than slept: a headless scripted run
// jumps over its idle waits (see Engine::SetSkipWait).
class SkippingClock : public Clock {
 public:
  double Now() const override { return real_.Now() + skipped_; }
  void Skip(double seconds) {
    if (seconds > 0.0) skipped_ += seconds;
  }

 private:
  RealClock real_;
  double skipped_ = 0.0;
};

// A clock that moves only when told: tests and reproducible runs.
class VirtualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

namespace Time {

constexpr double fixedDeltaTime = 0.02;
// A longer frame (a debugger stop, a slow disk) counts as this long for scaled time.
constexpr double maximumDeltaTime = 1.0 / 3.0;

// Scaled seconds since the last frame, and since start.
double deltaTime();
double time();
// Real seconds since the last frame, since start of the engine.
double unscaledDeltaTime();
double unscaledTime();
// Real seconds since the process started (same origin as unscaledTime).
double realtimeSinceStartup();
// Frames run so far; the current frame's number while it runs.
uint64_t frameCount();
// Fixed steps run so far.
uint64_t fixedStepCount();

double timeScale();
void SetTimeScale(double scale);

}  // namespace Time
