#pragma once
// The frame's time as the engine writes it and Time:: reads it. Main thread only.

#include "engine/core/time.h"

#include <cstdint>

struct TimeState {
  double deltaTime = 0.0;
  double time = 0.0;
  double unscaledDeltaTime = 0.0;
  double unscaledTime = 0.0;
  uint64_t frameCount = 0;
  uint64_t fixedStepCount = 0;
  double timeScale = 1.0;

  // Written by the running engine, reset when it ends.
  static TimeState current;
  // The running engine's clock and its reading at start; null without an engine.
  static const Clock* clock;
  static double origin;
};
