#include "shell/app.h"

#include "engine/core/engine.h"
#include "foundation/app_constants.h"
#include "foundation/songs_constants.h"
#include "foundation/video_library.h"
#include "monetisation/ad_ids.h"
#include "platform/settings.h"
#include "scenes/scenes.h"
#include "shell/shell_calls.h"

App::App(const Settings& settings, Clock& clock) {
  AppConstants::ApplySettings(settings);
  SongsActivity::Constants::ApplySettings(settings);
  AdIds::ApplySettings(settings);
  WireShellCalls();
  engine_ = std::make_unique<Engine>(clock);
  // The library follows its downloads once a frame; the views hear its events.
  engine_->AddPlatformPump([] { VideoLibrary::Pump(); });
  RegisterScenes();
}

App::~App() {
  engine_.reset();
}
