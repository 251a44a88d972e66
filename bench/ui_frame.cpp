// One frame of a home screen with many picture buttons: the frame's update and the drawing
// of every button (thumbnail, label) over the background, headless with the software
// renderer at 1920 x 1080. Target: under 4 ms for 500 buttons.
//
//   build/release/bench_ui_frame [--benchmark_filter=...]

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/canvas_builder.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#ifndef RHYMEBOX_SOURCE_DIR
#define RHYMEBOX_SOURCE_DIR "."
#endif

namespace {

const std::vector<std::string> THUMBNAILS = {
    "thumbnail.machli_jal_ki_rani", "thumbnail.chanda_mama_door_ke", "thumbnail.lakdi_ki_kathi"};

// A grid of `count` buttons filling the canvas: picture, tint on press, a label below.
void BuildScreen(Scene& scene, int count) {
  GameObject* canvas = CreateCanvas(scene, "Canvas", 0, "background.main");
  int columns = 25;
  int rows = (count + columns - 1) / columns;
  float w = 1920.0f / static_cast<float>(columns);
  float h = 1080.0f / static_cast<float>(rows);
  for (int i = 0; i < count; ++i) {
    GameObject* button = canvas->CreateChild("video_" + std::to_string(i));
    button->transform.anchorMin = button->transform.anchorMax = {0, 0};
    button->transform.pivot = {0, 0};
    button->transform.anchoredPosition = {static_cast<float>(i % columns) * w, static_cast<float>(i / columns) * h};
    button->transform.sizeDelta = {w - 4.0f, h - 4.0f};
    auto* image = button->AddComponent<Image>();
    image->sprite = Assets::Sprite(THUMBNAILS[i % THUMBNAILS.size()]);
    image->preserveAspect = true;
    button->AddComponent<Button>();
    GameObject* label = button->CreateChild("Label");
    label->transform.Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = i % 2 ? "गाना " + std::to_string(i) : "Rhyme " + std::to_string(i);
    text->fontSize = 14;
    text->alignment = TextAnchor::LowerCenter;
    text->raycastTarget = false;
  }
}

void BM_HomeScreenFrame(benchmark::State& state) {
  std::string assets = std::string(RHYMEBOX_SOURCE_DIR) + "/assets";
  Assets::SetRoot(assets);
  Assets::LoadManifest(assets + "/assets.json");
  SdlImageLoader images;
  Assets::SetImageLoader(&images);
  VirtualClock clock;
  Engine engine(clock);
  SdlBackend backend(SdlBackend::Options{.headless = true});
  engine.SetBackend(&backend);
  int count = static_cast<int>(state.range(0));
  BuildScreen(engine.ActiveScene(), count);
  auto frame = [&] {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
    backend.DrawFrame();
  };
  frame();  // textures and text made once
  for (auto _ : state) frame();
  state.counters["buttons"] = static_cast<double>(count);
  engine.SetBackend(nullptr);
  Assets::SetImageLoader(nullptr);
  Assets::Clear();
}
BENCHMARK(BM_HomeScreenFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
