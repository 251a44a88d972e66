// What SendEvent costs the main thread while the analytics service is slow: the call only
// queues the event, so its time stays flat whatever the service takes; and the desktop
// service's append of one JSON line, from the pool's threads.

#include "engagement/analytics_script.h"
#include "engine/core/engine.h"
#include "platform/desktop/jsonl_analytics.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// A service that takes `delay` per event.
class SlowAnalytics : public Analytics {
 public:
  explicit SlowAnalytics(std::chrono::microseconds delay) : delay_(delay) {}
  DependencyStatus CheckDependencies() override { return DependencyStatus::Available; }
  void FixDependencies(std::function<void()> done) override { done(); }
  void SetAnalyticsCollectionEnabled(bool) override {}
  bool LogEvent(const std::string&, const std::string&, const std::string&) override {
    std::this_thread::sleep_for(delay_);
    ++count;
    return true;
  }
  std::atomic<int64_t> count{0};

 private:
  std::chrono::microseconds delay_;
};

void BM_SendEventOnTheMainThread(benchmark::State& state) {
  SlowAnalytics service{std::chrono::microseconds(state.range(0))};
  Services().analytics = &service;
  {
    VirtualClock clock;
    Engine engine(clock);
    auto* script =
        engine.AddToActiveScene(GameObject::Create("Analytics"))->AddComponent<AnalyticsScript>();
    // The queue fills while the service works; only the calls are timed.
    for (auto _ : state) script->SendEvent("video_start", "Playing", "machli_jal_ki_rani");
    script->Flush();
  }
  Services().analytics = nullptr;
  state.counters["service_us"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SendEventOnTheMainThread)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// One log shared by the benchmark's threads, as the pool's workers share one.
std::filesystem::path sharedDir;
JsonlAnalytics* shared = nullptr;

void BM_JsonlAppend(benchmark::State& state) {
  if (state.thread_index() == 0) {
    sharedDir = std::filesystem::temp_directory_path() /
                ("rhymebox-bench-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(sharedDir);
    shared = new JsonlAnalytics(sharedDir.string());  // NOLINT: freed by thread 0 below
  }
  for (auto _ : state) shared->LogEvent("video_end", "Video", "chanda_mama_door_ke");
  if (state.thread_index() == 0) {
    delete shared;  // NOLINT
    shared = nullptr;
    std::filesystem::remove_all(sharedDir);
  }
}
BENCHMARK(BM_JsonlAppend)->Unit(benchmark::kMicrosecond)->Threads(1)->Threads(4);

}  // namespace

BENCHMARK_MAIN();
