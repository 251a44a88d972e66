/*
 * Reads steady time relative to an origin fixed at the first call and shared by every RealClock.
 */
#include "engine/core/time.h"

#include <chrono>

double RealClock::Now() const {
  using namespace std::chrono;
  static const auto origin = steady_clock::now();
  return duration<double>(steady_clock::now() - origin).count();
}
