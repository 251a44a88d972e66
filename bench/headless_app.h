#pragma once

// The app as the benchmark drivers run it: the real scenes on fake services, the network off,
// the assets of one folder, silent sound, a virtual clock and a headless 1280 x 720 software
// renderer that draws every frame: the App that the program builds, on these services.
// Constructing it loads the start-up scene; Frame() runs one frame of 1/60 s. One at a time:
// it installs itself into the process-wide services.

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "platform/desktop/curl_web.h"
#include "platform/desktop/desktop_file_service.h"
#include "platform/fake/fake_services.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "scenes/scenes.h"
#include "shell/app.h"

#include <optional>
#include <string>

struct HeadlessApp {
  // `dataDir`, when given, is the app's data folder, read and written through the real file
  // service; without it the fakes keep the data in memory.
  explicit HeadlessApp(const std::string& assetsDir, const std::string& dataDir = "") {
    Settings::Get().MergeFile(assetsDir + "/settings.json");
    fakes.Install();
    web.SetOnline(false);
    Services().web = &web;
    if (!dataDir.empty()) {
      fakes.host.persistentDataPath = dataDir;
      Services().files = &files.emplace();
    }
    Assets::SetRoot(assetsDir);
    Assets::LoadManifest(assetsDir + "/assets.json");
    Assets::SetImageLoader(&images);
    Audio::SetLoader(&audio);
    app.emplace(Settings::Get(), clock);
    app->engine().SetBackend(&backend);
    SceneManager::LoadScene(STARTUP_SCENE);
  }

  ~HeadlessApp() {
    app.reset();
    Services().web = nullptr;
    if (files) Services().files = nullptr;
    Audio::SetLoader(nullptr);
    Assets::SetImageLoader(nullptr);
    Assets::Clear();
  }

  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  void Frame() {
    clock.Advance(1.0 / 60.0);
    app->engine().RunFrame();
  }

  FakeServices fakes;
  CurlWeb web;
  std::optional<DesktopFileService> files;
  SdlImageLoader images;
  SdlAudio audio{true};
  VirtualClock clock;
  SdlBackend backend{
      SdlBackend::Options{.headless = true, .width = 1280, .height = 720, .drawEveryFrame = true}};
  // Made once the services are in place; destroyed first, before the backend that holds its
  // pictures.
  std::optional<App> app;
};
