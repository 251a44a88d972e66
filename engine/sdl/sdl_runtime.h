#pragma once
// Everything the program needs from SDL in one object: the backend (window or headless),
// picture decoding for the asset names, and sound (silent when headless or without a
// device). Creating it installs them (Assets' image loader and manifest, the audio loader and
// output, the screen script commands); destroying it takes them out again, so it is made
// before the engine and outlives it (the engine's objects hold its pictures and sounds):
//
//   SdlRuntime sdl(options);
//   Engine engine(clock);
//   engine.SetBackend(&sdl.Backend());
//
// Main thread only.

#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"

#include <memory>
#include <string>

class SdlRuntime {
 public:
  struct Options {
    bool headless = false;
    // 0: the backend's default (1920 x 1080 headless, a 1280 x 720 window).
    int width = 0;
    int height = 0;
    // The folder holding assets.json.
    std::string assetsDir = "assets";
    DesktopHost* host = nullptr;
  };

  explicit SdlRuntime(const Options& options);
  ~SdlRuntime();
  SdlRuntime(const SdlRuntime&) = delete;
  SdlRuntime& operator=(const SdlRuntime&) = delete;

  // False when nothing can be drawn (no display for a window); the reason was logged.
  bool IsOpen() const { return backend_ && backend_->IsOpen(); }
  SdlBackend& Backend() { return *backend_; }
  SdlAudio& Audio() { return *audio_; }

 private:
  std::unique_ptr<SdlImageLoader> images_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlBackend> backend_;
};
