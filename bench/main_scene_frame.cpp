// One frame of the real home screen, built by the app's own scene builders with the catalogue
// of an assets folder (bench/make_catalogue.sh makes one of any size): the engine's frame and
// the drawing a 1280 x 720 window does for it with the software renderer, while the birds and
// clouds drift. bench/main_scene_frame.sh runs it with 12 and with 500 videos. Target: 2 ms.
// Headless, frames back to back: nothing is presented, no events are polled and no frame
// waits for its turn, so caches stay warm; a paced 60 Hz frame in a window costs more
// (bench/window_figures.sh measures the window).
//
//   build/release/bench_main_scene_frame --assets DIR [--benchmark_...]

#include "bench/headless_app.h"
#include "foundation/app_constants.h"
#include "library/set_video_buttons.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string assetsDir;

void BM_MainSceneFrame(benchmark::State& state) {
  HeadlessApp app(assetsDir);
  auto frame = [&] { app.Frame(); };
  for (int i = 0; i < 600 && SceneManager::GetActiveScene().name != AppConstants::MAINSCENE; ++i)
    frame();
  // Settled: the buttons' first appearance and the first texture uploads are behind us.
  for (int i = 0; i < 120; ++i) frame();
  for (auto _ : state) frame();
  state.counters["videos"] = static_cast<double>(SetVideoButtons::buttons->size());
  state.counters["textures"] = static_cast<double>(app.backend.UI()->TextureCount());
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assetsDir = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (assetsDir.empty()) assetsDir = std::string(RHYMEBOX_SOURCE_DIR) + "/assets";
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
