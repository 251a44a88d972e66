// rhymebox: the desktop program. Opens the window (or runs headless), installs the desktop
// services and runs the three scenes until the user, a script or --quit-after ends it.

#include "ads/ad_ids.h"
#include "app/app_constants.h"
#include "app/program_options.h"
#include "app/songs_constants.h"
#include "engine/assets.h"
#include "engine/audio_clip.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "engine/ui_script_commands.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "platform/desktop/curl_web.h"
#include "engine/assets.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/desktop_permissions.h"
#include "platform/desktop/json_prefs.h"
#include "platform/desktop/json_remote_config.h"
#include "platform/desktop/remote_config_fetch.h"
#include "platform/desktop/vlc_video_player.h"
#include "platform/desktop/sandbox_ad_context.h"
#include "platform/desktop/sandbox_kidoz.h"
#include "platform/desktop/sandbox_mobile_ads.h"
#include "platform/desktop/sandbox_superawesome.h"
#include "platform/desktop/jsonl_analytics.h"
#include "platform/desktop/xdg_url_opener.h"
#include "platform/fake/fake_services.h"
#include "platform/net_script_command.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "scenes/scenes.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#ifndef RHYMEBOX_SOURCE_DIR
#define RHYMEBOX_SOURCE_DIR "."
#endif

namespace {

volatile std::sig_atomic_t stopSignal = 0;
void OnSignal(int) { stopSignal = 1; }

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

bool LoadSettings(const ProgramOptions& options) {
  Settings& settings = Settings::Get();
  if (!settings.MergeFile(options.assetsDir + "/settings.json")) return false;
  std::string user = ProgramOptions::UserSettingsPath();
  if (!user.empty() && std::ifstream(user)) settings.MergeFile(user);
  for (const std::string& assignment : options.settings) {
    if (!settings.MergeAssignment(assignment)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "rhymebox: %s\n\n%s", error.c_str(), ProgramOptions::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", ProgramOptions::Usage().c_str());
    return 0;
  }
  if (options.assetsDir.empty()) options.assetsDir = std::string(RHYMEBOX_SOURCE_DIR) + "/assets";
  if (options.debugLog) Debug::ForceEnabled(true);
  if (!LoadSettings(options)) return 2;
  AppConstants::ApplySettings();
  SongsActivity::Constants::ApplySettings();
  AdIds::ApplySettings();

  RegisterCoreScriptCommands();
  RegisterUIScriptCommands();
  // Reaches the host and web client once they exist (they are made below, before any script
  // line runs).
  DesktopHost* hostForNet = nullptr;
  RegisterNetScriptCommand([&hostForNet](bool online) {
    if (hostForNet != nullptr) hostForNet->SetForcedOffline(!online);
  });
  std::vector<ScriptLine> script;
  if (!options.scriptPath.empty()) {
    std::string text;
    if (!ReadFile(options.scriptPath, text)) {
      std::fprintf(stderr, "rhymebox: cannot read the script %s\n", options.scriptPath.c_str());
      return 2;
    }
    if (!ScriptRunner::Parse(text, script, error)) {
      std::fprintf(stderr, "rhymebox: %s: %s\n", options.scriptPath.c_str(), error.c_str());
      return 2;
    }
  }
  if (!options.tracePath.empty() && !Trace::OpenFile(options.tracePath)) return 2;

  // Desktop services where they exist; the rest stay the fakes until their backends land.
  FakeServices fakes;
  fakes.Install();
  DesktopHost host(options.dataDir);
  if (!host.DataDirReady()) {
    std::fprintf(stderr, "rhymebox: cannot use the data directory %s\n",
                 host.PersistentDataPath().c_str());
    return 1;
  }
  JsonPrefs prefs(host.PersistentDataPath());
  JsonRemoteConfig remoteConfig(host.PersistentDataPath(), options.remoteConfigPath);
  CurlWeb web;
  hostForNet = &host;
  // Headless there is no sound card: audio goes to a dummy output.
  VlcVideoPlayer::Options playerOptions;
  playerOptions.sound = !options.headless;
  VlcVideoPlayer videoPlayer(playerOptions);
  DesktopPermissions permissions;
  PlatformServices& services = Services();
  services.host = &host;
  services.prefs = &prefs;
  services.remoteConfig = &remoteConfig;
  services.web = &web;
  services.videoPlayer = &videoPlayer;
  services.permissions = &permissions;
  // Fetched now for the next start: this run keeps the values it was started with.
  RemoteConfigFetch remoteConfigFetch;
  remoteConfigFetch.Start(web, Settings::Get().String("remote_config_url"), host.PersistentDataPath());
  JsonlAnalytics analytics(host.PersistentDataPath());
  services.analytics = &analytics;
  // Headless runs keep the recording opener: nothing pops up in a browser.
  XdgUrlOpener urlOpener(Settings::Get().String("store_web_url"));
  if (!options.headless) services.urlOpener = &urlOpener;

  // Pictures and sounds by logical name, through the asset manifest.
  Assets::SetRoot(options.assetsDir);
  Assets::LoadManifest(options.assetsDir + "/assets.json");
  SdlImageLoader images;
  Assets::SetImageLoader(&images);
  SdlAudio audio(options.headless);
  Audio::SetLoader(&audio);
  if (!audio.IsSilent()) Audio::SetOutput(&audio);

  // The ad SDKs of our own: test ads with the fill rates and delays of the settings.
  SandboxAdContext sandboxAds;
  SandboxMobileAds mobileAds(sandboxAds);
  SandboxSuperAwesome superAwesome(sandboxAds);
  SandboxKidoz kidoz(sandboxAds);
  services.mobileAds = &mobileAds;
  services.superAwesome = &superAwesome;
  services.kidoz = &kidoz;

  RealClock clock;
  Engine engine(clock);
  SdlBackend::Options window;
  window.headless = options.headless;
  window.title = host.ProductName();
  window.host = &host;
  if (!options.size.empty() && !SdlBackend::ParseSize(options.size, window.width, window.height)) {
    std::fprintf(stderr, "rhymebox: --size wants WIDTHxHEIGHT, not %s\n", options.size.c_str());
    return 2;
  }
  SdlBackend backend(window);
  if (!backend.IsOpen()) {
    std::fprintf(stderr, "rhymebox: cannot open a window%s; try --headless\n",
                 options.headless ? " or an offscreen surface" : "");
    return 1;
  }
  engine.SetBackend(&backend);
  host.onQuit = [&engine] { engine.Quit(); };
  engine.AddPlatformPump([&web, &remoteConfigFetch] {
    web.Poll();
    remoteConfigFetch.Poll();
  });
  engine.AddPlatformPump([&sandboxAds] { sandboxAds.Pump(); });
  engine.AddPlatformPump([&engine, &options] {
    if (stopSignal) engine.Quit();
    if (options.quitAfter > 0 && Time::realtimeSinceStartup() >= options.quitAfter) engine.Quit();
  });
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  RegisterScenes();
  int exitCode = 0;
  if (!options.scriptPath.empty()) {
    // The runner lives outside the scenes, so scene loads never end a script.
    GameObject* holder = engine.AddToActiveScene(GameObject::Create("ScriptRunner"));
    DontDestroyOnLoad(holder);
    auto* runner = holder->AddComponent<ScriptRunner>();
    runner->SetScript(std::move(script));
    runner->onFinished = [&exitCode, &engine](int code, const std::string& message) {
      if (!message.empty()) std::fprintf(stderr, "rhymebox: %s\n", message.c_str());
      exitCode = code;
      engine.Quit();
    };
  }

  engine.Run(STARTUP_SCENE, [&host] { return host.TargetFrameRate(); });
  engine.NotifyQuit();
  prefs.Save();
  Trace::Emit("quit", {{"exit_code", exitCode}});
  Trace::Close();
  return exitCode;
}
