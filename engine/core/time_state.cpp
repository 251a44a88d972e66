/*
 * Defines the shared time record and answers the Time getters from it, so their values hold still
 * until the record is next written; realtimeSinceStartup reads a clock at each call instead.
 */
#include "engine/core/time_state.h"

TimeState TimeState::current;
const Clock* TimeState::clock = nullptr;
double TimeState::origin = 0.0;

namespace Time {
double deltaTime() {
  return TimeState::current.deltaTime;
}
double time() {
  return TimeState::current.time;
}
double unscaledDeltaTime() {
  return TimeState::current.unscaledDeltaTime;
}
double unscaledTime() {
  return TimeState::current.unscaledTime;
}
double realtimeSinceStartup() {
  // A clock reading of 12.5 with origin 10 gives 2.5.
  if (TimeState::clock) return TimeState::clock->Now() - TimeState::origin;
  static RealClock real;
  return real.Now();
}
uint64_t frameCount() {
  return TimeState::current.frameCount;
}
uint64_t fixedStepCount() {
  return TimeState::current.fixedStepCount;
}
double timeScale() {
  return TimeState::current.timeScale;
}
void SetTimeScale(double scale) {
  // A negative scale is stored as 0.
  TimeState::current.timeScale = scale < 0.0 ? 0.0 : scale;
}
}  // namespace Time
