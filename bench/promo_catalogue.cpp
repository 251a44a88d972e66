// Start-up with a cached more-apps catalogue: the time from the first frame to the first frame
// of the main screen, how long the loader takes to show the catalogue, and the longest frame
// while it loads (scene-load frames aside), with the catalogue and its pictures already in
// "MoreAppsData" and the network off. Headless, software renderer, 1280 x 720, every frame
// drawn. bench/promo_catalogue.sh runs it with 3 and with 1,000 apps. Target: no frame over
// 16 ms while the loader runs.
//
//   build/release/bench_promo_catalogue --apps N --pictures DIR
//
// DIR holds the demo catalogue's pictures (*_promo.png, *_icon.png); each app gets its own
// picture URLs, so every picture is read and decoded.

#include "bench/headless_app.h"
#include "engine/core/scene.h"
#include "foundation/app_constants.h"
#include "promotion/catalogue_links.h"
#include "promotion/json_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef RHYMEBOX_SOURCE_DIR
#define RHYMEBOX_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Puts a catalogue of `apps` apps with its pictures into `data`/MoreAppsData, as a finished
// download leaves it.
void FillCache(const fs::path& data, int apps, const fs::path& pictures) {
  std::vector<std::string> promos;
  std::vector<std::string> icons;
  for (const auto& entry : fs::directory_iterator(pictures)) {
    std::string name = entry.path().filename().string();
    if (name.ends_with("_promo.png")) promos.push_back(ReadFile(entry.path()));
    if (name.ends_with("_icon.png")) icons.push_back(ReadFile(entry.path()));
  }
  if (promos.empty() || icons.empty()) {
    std::fprintf(stderr, "no *_promo.png and *_icon.png in %s\n", pictures.c_str());
    std::exit(2);
  }
  fs::path cache = data / "MoreAppsData";
  fs::create_directories(cache);
  nlohmann::json list = nlohmann::json::array();
  const std::string base = "http://127.0.0.1:9/moreapps/";
  for (int i = 0; i < apps; ++i) {
    std::string thumb = base + "icon" + std::to_string(i) + ".png";
    std::string image = base + "promo" + std::to_string(i) + ".png";
    WriteFile(cache / CatalogueLinks::CacheFileName(thumb),
              icons[static_cast<size_t>(i) % icons.size()]);
    WriteFile(cache / CatalogueLinks::CacheFileName(image),
              promos[static_cast<size_t>(i) % promos.size()]);
    list.push_back({{"Name", "App " + std::to_string(i)},
                    {"ThumbnailLink", thumb},
                    {"ImageLink", image},
                    {"StoreLink", {{"Google", "market://details?id=app" + std::to_string(i)}}}});
  }
  WriteFile(cache / "MoreAppData.json", nlohmann::json{{"AppsData", list}}.dump());
}

double Ms(WallClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  int apps = 3;
  fs::path pictures =
      fs::path(RHYMEBOX_SOURCE_DIR) / "build/demo-content/tz/rhymes/android/hindi/moreapps";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--apps") == 0)
      apps = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--pictures") == 0)
      pictures = argv[++i];
  }
  std::string assetsDir = std::string(RHYMEBOX_SOURCE_DIR) + "/assets";
  fs::path data =
      fs::temp_directory_path() / ("rhymebox-promo-bench-" + std::to_string(::getpid()));
  fs::create_directories(data);
  FillCache(data, apps, pictures);

  HeadlessApp app(assetsDir, data.string());

  const WallClock::time_point start = WallClock::now();
  double toMainScene = -1.0;
  double toLoaded = -1.0;
  double longest = 0.0;
  int over16 = 0;
  int frames = 0;
  double loaderSlice = 0.0;
  std::string scene;
  for (int i = 0; i < 60 * 120; ++i) {
    const WallClock::time_point before = WallClock::now();
    app.Frame();
    const double took = Ms(WallClock::now() - before);
    const std::string now = SceneManager::GetActiveScene().name;
    bool sceneLoad = now != scene;
    scene = now;
    if (toMainScene < 0 && now == AppConstants::MAINSCENE)
      toMainScene = Ms(WallClock::now() - start);
    // Frames that load a scene are the scene builders' cost, whatever the catalogue.
    if (toMainScene >= 0 && !sceneLoad) {
      ++frames;
      longest = std::max(longest, took);
      if (took > 16.0) ++over16;
    }
    if (JsonManager::Instance && JsonManager::Instance->IsDone() && toMainScene >= 0) {
      toLoaded = Ms(WallClock::now() - start);
      loaderSlice = JsonManager::Instance->LongestSlice() * 1000.0;
      break;
    }
  }
  // The same number of frames after loading: what the machine gives without the loader.
  double longestAfter = 0.0;
  int over16After = 0;
  for (int i = 0; i < std::max(frames, 120); ++i) {
    const WallClock::time_point before = WallClock::now();
    app.Frame();
    const double took = Ms(WallClock::now() - before);
    longestAfter = std::max(longestAfter, took);
    if (took > 16.0) ++over16After;
  }
  std::printf(
      "{\"apps\": %d, \"to_main_scene_ms\": %.1f, \"to_catalogue_shown_ms\": %.1f, "
      "\"frames_while_loading\": %d, \"longest_frame_ms\": %.2f, \"frames_over_16ms\": %d, "
      "\"longest_frame_after_ms\": %.2f, \"frames_over_16ms_after\": %d, "
      "\"longest_loader_slice_ms\": %.2f}\n",
      apps, toMainScene, toLoaded, frames, longest, over16, longestAfter, over16After, loaderSlice);
  fs::remove_all(data);
  return 0;
}
