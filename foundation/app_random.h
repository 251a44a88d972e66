#pragma once
// The app's random draws (prompt choice, bird direction, speeds, star angles). One generator
// for the process; tests replace the unit draw to pin the outcome. Main thread only.

#include <cstdint>
#include <functional>

namespace AppRandom {

// Uniform in [0, 1).
double Unit();
// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int32_t Range(int32_t minInclusive, int32_t maxExclusive);
// Float in [min, max].
float Range(float min, float max);

// Replaces the unit draw (values in [0, 1)); null goes back to the generator.
void SetUnitSource(std::function<double()> source);
void Seed(uint32_t seed);

}  // namespace AppRandom
