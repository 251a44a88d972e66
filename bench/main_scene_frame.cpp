// One frame of the real home screen, built by the app's own scene builders with the catalogue
// of an assets folder (bench/make_catalogue.sh makes one of any size): the engine's frame and
// the drawing a 1280 x 720 window does for it with the software renderer, while the birds and
// clouds drift. bench/main_scene_frame.sh runs it with 12 and with 500 videos. Target: 2 ms.
//
//   build/release/bench_main_scene_frame --assets DIR [--benchmark_...]

#include "ads/ad_ids.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "foundation/app_constants.h"
#include "foundation/songs_constants.h"
#include "platform/desktop/curl_web.h"
#include "platform/fake/fake_services.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "scenes/scenes.h"
#include "video/set_video_buttons.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string assetsDir;

void BM_MainSceneFrame(benchmark::State& state) {
  Settings::Get().MergeFile(assetsDir + "/settings.json");
  AppConstants::ApplySettings();
  SongsActivity::Constants::ApplySettings();
  AdIds::ApplySettings();
  FakeServices fakes;
  fakes.Install();
  CurlWeb web;
  web.SetOnline(false);
  Services().web = &web;
  Assets::SetRoot(assetsDir);
  Assets::LoadManifest(assetsDir + "/assets.json");
  SdlImageLoader images;
  Assets::SetImageLoader(&images);
  SdlAudio audio(true);
  Audio::SetLoader(&audio);

  VirtualClock clock;
  Engine engine(clock);
  SdlBackend backend(
      SdlBackend::Options{.headless = true, .width = 1280, .height = 720, .drawEveryFrame = true});
  engine.SetBackend(&backend);
  RegisterScenes();
  SceneManager::LoadScene(STARTUP_SCENE);
  auto frame = [&] {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  };
  for (int i = 0; i < 600 && SceneManager::GetActiveScene().name != AppConstants::MAINSCENE; ++i)
    frame();
  // Settled: the buttons' first appearance and the first texture uploads are behind us.
  for (int i = 0; i < 120; ++i) frame();
  for (auto _ : state) frame();
  state.counters["videos"] = static_cast<double>(SetVideoButtons::buttons.size());
  state.counters["textures"] = static_cast<double>(backend.UI()->TextureCount());
  engine.SetBackend(nullptr);
  Services().web = nullptr;
  Audio::SetLoader(nullptr);
  Assets::SetImageLoader(nullptr);
  Assets::Clear();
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
