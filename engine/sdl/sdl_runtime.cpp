#include "engine/sdl/sdl_runtime.h"

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_script_commands.h"
#include "platform/desktop/desktop_host.h"

SdlRuntime::SdlRuntime(const Options& options) {
  if (options.headless) {
    // Repeatable software frames, and no window system or sound card asked for.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  images_ = std::make_unique<SdlImageLoader>();
  Assets::SetRoot(options.assetsDir);
  Assets::LoadManifest(options.assetsDir + "/assets.json");
  Assets::SetImageLoader(images_.get());

  audio_ = std::make_unique<SdlAudio>(options.headless);
  ::Audio::SetLoader(audio_.get());
  ::Audio::SetOutput(audio_->IsSilent() ? nullptr : audio_.get());

  SdlBackend::Options backend;
  backend.headless = options.headless;
  if (options.width > 0 && options.height > 0) {
    backend.width = options.width;
    backend.height = options.height;
  } else if (!options.headless) {
    backend.width = backend.height = 0;
  }
  backend.host = options.host;
  if (options.host) backend.title = options.host->ProductName();
  backend_ = std::make_unique<SdlBackend>(backend);
  RegisterUIScriptCommands();
}

SdlRuntime::~SdlRuntime() {
  if (Engine::Exists()) Engine::Get().SetBackend(nullptr);
  backend_.reset();
  ::Audio::SetOutput(nullptr);
  ::Audio::SetLoader(nullptr);
  audio_.reset();
  Assets::SetImageLoader(nullptr);
  Assets::Clear();  // the cached sprites hold surfaces of the loader
  images_.reset();
  SDL_Quit();  // the last SDL user of the process: also closes SDL's D-Bus connection
}
