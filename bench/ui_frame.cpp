// One frame of a home screen with many picture buttons: the frame's update and the drawing
// of the buttons (thumbnail, label) over the background, headless with the software renderer
// at 1920 x 1080. Target: under 4 ms for 500 buttons in the home screen's scrolling row (four
// or five on screen). The grid case draws every button at once, as a worst case.
//
//   build/release/bench_ui_frame [--benchmark_filter=...]

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#ifndef RHYMEBOX_SOURCE_DIR
#define RHYMEBOX_SOURCE_DIR "."
#endif

namespace {

const std::vector<std::string> THUMBNAILS = {
    "thumbnail.machli_jal_ki_rani", "thumbnail.chanda_mama_door_ke", "thumbnail.lakdi_ki_kathi"};

GameObject* AddButton(GameObject* parent, int i, Vector2 at, Vector2 size) {
  GameObject* button = parent->CreateChild("video_" + std::to_string(i));
  button->transform.anchorMin = button->transform.anchorMax = {0, 0};
  button->transform.pivot = {0, 0};
  button->transform.anchoredPosition = at;
  button->transform.sizeDelta = size;
  auto* image = button->AddComponent<Image>();
  image->sprite = Assets::Sprite(THUMBNAILS[static_cast<size_t>(i) % THUMBNAILS.size()]);
  image->preserveAspect = true;
  button->AddComponent<Button>();
  GameObject* label = button->CreateChild("Label");
  label->transform.Stretch();
  auto* text = label->AddComponent<Text>();
  text->text = i % 2 ? "गाना " + std::to_string(i) : "Rhyme " + std::to_string(i);
  text->fontSize = size.y > 100 ? 36 : 14;
  text->alignment = TextAnchor::LowerCenter;
  text->raycastTarget = false;
  return button;
}

// The home screen's row: buttons of 440 x 300 side by side, most of them scrolled off.
void BuildRow(Scene& scene, int count) {
  GameObject* canvas = CreateCanvas(scene, "Canvas", 0, "background.main");
  GameObject* row = canvas->CreateChild("VideoRow");
  row->transform.Stretch();
  for (int i = 0; i < count; ++i)
    AddButton(row, i, {40.0f + static_cast<float>(i) * 460.0f, 390.0f}, {440, 300});
}

// Every button on screen at once: a grid filling the canvas.
void BuildGrid(Scene& scene, int count) {
  GameObject* canvas = CreateCanvas(scene, "Canvas", 0, "background.main");
  int columns = 25;
  int rows = (count + columns - 1) / columns;
  float w = 1920.0f / static_cast<float>(columns);
  float h = 1080.0f / static_cast<float>(rows);
  for (int i = 0; i < count; ++i) {
    AddButton(canvas, i, {static_cast<float>(i % columns) * w, static_cast<float>(i / columns) * h},
              {w - 4.0f, h - 4.0f});
  }
}

void RunFrames(benchmark::State& state, void (*build)(Scene&, int)) {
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
  build(engine.ActiveScene(), count);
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
void BM_HomeScreenRowFrame(benchmark::State& state) {
  RunFrames(state, BuildRow);
}
void BM_AllButtonsOnScreenFrame(benchmark::State& state) {
  RunFrames(state, BuildGrid);
}
BENCHMARK(BM_HomeScreenRowFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AllButtonsOnScreenFrame)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
