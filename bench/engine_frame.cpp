// One frame of the engine with many active components, and with many waiting routines.
// Both should grow linearly with the count.

#include "engine/core/engine.h"

#include <benchmark/benchmark.h>

namespace {

// Update does one small float step, so the frame time is mainly the engine's cost of reaching each
// component.
class Spinner : public Component {
 public:
  float angle = 0.0f;

 protected:
  void Update() override { angle += static_cast<float>(Time::deltaTime()) * 90.0f; }
};

// Has no work of its own and only hosts the routines.
class Waiter : public Component {};

Routine WaitLong() {
  // One wait spans 216000 frames of 1/60 s (3600 x 60), so the frames measured are those of
  // routines that stay asleep.
  for (;;) co_await WaitForSeconds(3600.0);
}

void BM_FrameOfActiveComponents(benchmark::State& state) {
  VirtualClock clock;
  Engine engine(clock);
  GameObject* root = engine.AddToActiveScene(GameObject::Create("root"));
  for (int64_t i = 0; i < state.range(0); ++i) root->CreateChild("c")->AddComponent<Spinner>();
  clock.Advance(0.016);
  // One frame before timing, so that whatever new components need on their first frame is not
  // measured.
  engine.RunFrame();
  for (auto _ : state) {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  }
  state.SetComplexityN(state.range(0));
}
// Runs with 100, 1000 and 10000 components; the linear fit uses the count given to SetComplexityN.
BENCHMARK(BM_FrameOfActiveComponents)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN);

void BM_FrameOfWaitingRoutines(benchmark::State& state) {
  VirtualClock clock;
  Engine engine(clock);
  auto* host = engine.AddToActiveScene(GameObject::Create("host"))->AddComponent<Waiter>();
  for (int64_t i = 0; i < state.range(0); ++i) host->StartRoutine("wait", WaitLong());
  for (auto _ : state) {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameOfWaitingRoutines)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
