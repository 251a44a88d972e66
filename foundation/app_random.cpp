/*
 * Every draw goes through Unit, which asks the replacement source if one is set and the generator
 * otherwise, so pinning Unit pins both forms of Range.
 */
#include "foundation/app_random.h"

#include "engine/core/app_scope.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace AppRandom {

namespace {
struct State {
  std::mt19937 generator{std::random_device{}()};
  std::function<double()> source;
};
// Each run of the app draws from its own generator.
AppLocal<State> state;
State& Get() {
  return *state;
}
}  // namespace

double Unit() {
  State& s = Get();
  double u = s.source ? s.source() : std::generate_canonical<double, 32>(s.generator);
  // Stopping at the largest double below 1 keeps a source that returns 1.0 from reaching the
  // excluded end.
  return std::clamp(u, 0.0, std::nextafter(1.0, 0.0));
}

int32_t Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracting as doubles avoids integer overflow. For Range(2, 5) the span is 3, and a draw of
  // 0.7 gives floor(2.1) = 2, hence 4.
  double span = static_cast<double>(maxExclusive) - static_cast<double>(minInclusive);
  auto offset = static_cast<int32_t>(std::floor(Unit() * span));
  return std::min(minInclusive + offset, maxExclusive - 1);
}

float Range(float min, float max) {
  return min + static_cast<float>(Unit()) * (max - min);
}

void SetUnitSource(std::function<double()> source) {
  Get().source = std::move(source);
}
void Seed(uint32_t seed) {
  Get().generator.seed(seed);
}

}  // namespace AppRandom
