// rhymebox: the desktop program. Opens the window (or runs headless), installs the desktop
// services and runs the three scenes until the user, a script or --quit-after ends it.
//
// main() is its steps in order: read the command line and the settings, install the desktop
// services, build the app (with its engine) and the backend, run, and shut down in the reverse
// order of creation (the members of DesktopServices and Program are destroyed last to first).

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/run/net_script_command.h"
#include "engine/run/push_script_command.h"
#include "engine/run/script.h"
#include "engine/run/trace.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "foundation/songs_constants.h"
#include "platform/desktop/atomic_file.h"
#include "platform/desktop/curl_web.h"
#include "platform/desktop/desktop_file_service.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/desktop_permissions.h"
#include "platform/desktop/inbox_push.h"
#include "platform/desktop/instance_lock.h"
#include "platform/desktop/json_prefs.h"
#include "platform/desktop/json_remote_config.h"
#include "platform/desktop/jsonl_analytics.h"
#include "platform/desktop/remote_config_fetch.h"
#include "platform/desktop/sandbox_ad_context.h"
#include "platform/desktop/sandbox_kidoz.h"
#include "platform/desktop/sandbox_mobile_ads.h"
#include "platform/desktop/sandbox_superawesome.h"
#include "platform/desktop/store_page_review.h"
#include "platform/desktop/vlc_video_player.h"
#include "platform/desktop/xdg_url_opener.h"
#include "platform/fake/fake_services.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "scenes/scenes.h"
#include "shell/app.h"
#include "shell/asset_location.h"
#include "shell/program_options.h"
#include "shell/program_start.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#ifndef RHYMEBOX_SOURCE_DIR
#define RHYMEBOX_SOURCE_DIR "."
#endif

namespace {

// Checks the data dir before anything touches it. Returns the exit code when it cannot be
// used: 2 when it is refused (another user's, or writable by others), 1 when it cannot be made.
std::optional<int> CheckDataDir(const char* who, std::string& dataDir) {
  DataDir::Prepared prepared = DesktopHost::PrepareDataDir(dataDir);
  dataDir = prepared.path;
  if (prepared.problem.empty()) return std::nullopt;
  std::fprintf(stderr, "%s: cannot use the data dir %s: %s\n", who, prepared.path.c_str(),
               prepared.problem.c_str());
  if (prepared.missing) return 1;
  std::fprintf(stderr,
               "%s: the data dir must belong to you and be writable by you alone; name a new "
               "folder with --data-dir (it is created private), or fix this one with chmod 700\n",
               who);
  return 2;
}

// The window's last size, "WxH", in the data dir.
constexpr const char* WINDOW_SIZE_FILE = "window-size";

volatile std::sig_atomic_t stopSignal = 0;
void OnSignal(int) {
  stopSignal = 1;
}

// The command line, the settings and the script. Returns the exit code when the program ends
// here (help, a bad option, a bad script), nothing when it goes on.
std::optional<int> ParseCommandLine(int argc, char** argv, ProgramOptions& options,
                                    std::vector<ScriptLine>& script) {
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "rhymebox: %s\n\n%s", error.c_str(), ProgramOptions::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", ProgramOptions::Usage().c_str());
    return 0;
  }
  if (options.virtualClock && (!options.headless || options.scriptPath.empty())) {
    std::fprintf(stderr, "rhymebox: --virtual-clock needs --headless and --script\n");
    return 2;
  }
  if (options.version) {
    std::printf("%s %s\n", DesktopHost::PRODUCT_NAME, DesktopHost::VERSION);
    return 0;
  }
  std::string assets =
      AssetLocation::Find(options.assetsDir, AssetLocation::ProgramDir(), RHYMEBOX_SOURCE_DIR);
  if (assets.empty()) {
    if (!options.assetsDir.empty()) {
      std::fprintf(stderr, "rhymebox: stopped: the assets folder %s does not exist\n",
                   options.assetsDir.c_str());
    } else {
      std::fprintf(stderr,
                   "rhymebox: stopped: cannot find the assets (looked in ../share/rhymebox beside "
                   "the program); name them with --assets DIR\n");
    }
    return 2;
  }
  options.assetsDir = assets;
  return ProgramStart::Run(options, options.assetsDir + "/settings.json",
                           ProgramOptions::UserSettingsPath(), script);
}

// Every outside service of the desktop program, in the order it is made. Services without a
// desktop backend stay the fakes.
struct DesktopServices {
  explicit DesktopServices(const ProgramOptions& options)
      : host(options.dataDir),
        prefs(host.PersistentDataPath()),
        remoteConfig(host.PersistentDataPath(), options.remoteConfigPath, RemoteConfigMaxBytes()),
        web(WebLimits()),
        audio(options.headless),
        videoPlayer(PlayerOptions(options, audio)),
        analytics(host.PersistentDataPath()),
        urlOpener(Settings::Get().String("store_web_url")),
        review([this](const std::string& url) { return urlOpener.Open(url); }, host.PackageId()),
        push(host.PersistentDataPath()),
        mobileAds(sandboxAds),
        superAwesome(sandboxAds),
        kidoz(sandboxAds) {}

  // The download floor and cap are settings: a transfer slower than the floor for the whole
  // window is given up as stalled, and no download grows past the cap.
  static CurlWebLimits WebLimits() {
    const Settings& settings = Settings::Get();
    CurlWebLimits limits;
    limits.lowSpeedBytesPerSecond = std::max<int64_t>(
        1, settings.Int64("download_low_speed_bytes_per_second", limits.lowSpeedBytesPerSecond));
    limits.lowSpeedTime = std::chrono::seconds(
        std::max<int32_t>(1, settings.Int("download_low_speed_seconds",
                                          static_cast<int32_t>(limits.lowSpeedTime.count()))));
    limits.maxDownloadBytes =
        std::max<int64_t>(1, settings.Int64("download_max_bytes", limits.maxDownloadBytes));
    return limits;
  }

  // The largest remote-config document fetched, cached or read.
  static size_t RemoteConfigMaxBytes() {
    return static_cast<size_t>(std::max<int64_t>(
        1, Settings::Get().Int64("remote_config_max_bytes",
                                 static_cast<int64_t>(JsonRemoteConfig::DEFAULT_MAX_BYTES))));
  }

  static VlcVideoPlayer::Options PlayerOptions(const ProgramOptions& options, SdlAudio& audio) {
    // Headless, or on a desktop without a sound device (already said once), the videos'
    // sound goes to a dummy output. The sound device opens meanwhile: the player's start-up
    // thread waits for it, the main thread does not.
    VlcVideoPlayer::Options player;
    if (!options.headless) player.decideSound = [&audio] { return !audio.WaitSilent(); };
    return player;
  }

  // Points the service registry, the assets and the audio at these services.
  void Install(const ProgramOptions& options) {
    fakes.Install();
    PlatformServices& services = Services();
    services.host = &host;
    services.prefs = &prefs;
    services.remoteConfig = &remoteConfig;
    services.web = &web;
    services.videoPlayer = &videoPlayer;
    services.permissions = &permissions;
    services.analytics = &analytics;
    services.files = &files;
    // Headless runs check and trace every link but start no browser or mail app.
    urlOpener.dryRun = options.headless;
    services.urlOpener = &urlOpener;
    services.review = &review;
    services.push = &push;
    services.mobileAds = &mobileAds;
    services.superAwesome = &superAwesome;
    services.kidoz = &kidoz;

    // Fetched now for the next start: this run keeps the values it was started with.
    remoteConfigFetch.Start(web, SongsActivity::Constants::RemoteConfigLink(Settings::Get()),
                            host.PersistentDataPath(), RemoteConfigMaxBytes());

    // Pictures and sounds by logical name, through the asset manifest.
    Assets::SetRoot(options.assetsDir);
    Assets::LoadManifest(options.assetsDir + "/assets.json");
    Assets::SetImageLoader(&images);
    Audio::SetLoader(&audio);
    // A desktop without a sound device plays on SDL's dummy driver: whether it has one is
    // known only once the device has opened, after the first frames.
    if (!options.headless) Audio::SetOutput(&audio);

    RegisterNetScriptCommand([this](bool online) {
      web.SetOnline(online);
      host.SetForcedOffline(!online);
    });
    // Through the inbox, as `rhymebox push` sends it.
    RegisterPushScriptCommand([this](const PushData& data) {
      std::string error;
      return InboxPush::Write(host.PersistentDataPath(), data, error) ? "" : error;
    });
  }

  FakeServices fakes;
  DesktopHost host;
  JsonPrefs prefs;
  JsonRemoteConfig remoteConfig;
  CurlWeb web;
  SdlAudio audio;
  VlcVideoPlayer videoPlayer;
  DesktopPermissions permissions;
  RemoteConfigFetch remoteConfigFetch;
  JsonlAnalytics analytics;
  XdgUrlOpener urlOpener;
  DesktopFileService files;
  StorePageReview review;
  InboxPush push;
  SdlImageLoader images;
  // The ad SDKs of our own: test ads with the fill rates and delays of the settings.
  SandboxAdContext sandboxAds;
  SandboxMobileAds mobileAds;
  SandboxSuperAwesome superAwesome;
  SandboxKidoz kidoz;
};

// The engine, its window (or headless surface) and what runs in its frames.
struct Program {
  explicit Program(DesktopServices& services)
      : services(services), app(Settings::Get(), clock), engine(app.engine()) {}

  // Opens the window and hooks the services into the frame. Returns the exit code on failure.
  std::optional<int> BuildBackend(const ProgramOptions& options) {
    SdlBackend::Options window;
    window.headless = options.headless;
    window.title = services.host.ProductName();
    window.onScreenMetrics = [this](int w, int h, float dpi) {
      services.host.SetScreenMetrics(w, h, dpi);
    };
    if (!options.size.empty()) {
      if (!SdlBackend::ParseSize(options.size, window.width, window.height)) {
        std::fprintf(stderr, "rhymebox: --size wants WIDTHxHEIGHT, not %s\n", options.size.c_str());
        return 2;
      }
    } else if (!options.headless) {
      // The size the window last had, else one that fits the display.
      window.width = window.height = 0;
      std::string text;
      std::string error;
      if (AtomicFile::Read(WindowSizePath(), text, error) == AtomicFile::ReadResult::Ok) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
          text.pop_back();
        if (!SdlBackend::ParseSize(text, window.width, window.height))
          window.width = window.height = 0;
      }
    }
    backend = std::make_unique<SdlBackend>(window);
    if (!backend->IsOpen()) {
      std::fprintf(stderr, "rhymebox: cannot open a window%s; try --headless\n",
                   options.headless ? " or an offscreen surface" : "");
      return 1;
    }
    engine.SetBackend(backend.get());
    services.host.onMoveTaskToBack = [this] { backend->MoveToBack(); };
    services.host.onQuit = [this] { engine.Quit(); };
    // Each pump asks for the frames its work needs; an idle one waits for the loop's rounds.
    engine.AddPlatformPump([this] {
      services.web.Poll();
      services.remoteConfigFetch.Poll();
      if (services.web.GetRunningCount() > 0) engine.RequestFrameIn(0.0);
    });
    engine.AddPlatformPump([this] {
      services.audio.Poll();
      if (!services.audio.IsOpened()) engine.RequestFrameIn(0.0);
    });
    engine.AddPlatformPump([this] {
      services.sandboxAds.Pump();
      engine.RequestFrameIn(services.sandboxAds.SecondsToNextTimer());
    });
    engine.AddPlatformPump([this] { services.push.Poll(); });
    engine.AddPlatformPump([this, quitAfter = options.quitAfter] {
      if (stopSignal) engine.Quit();
      if (quitAfter > 0 && Time::realtimeSinceStartup() >= quitAfter) engine.Quit();
    });
    if (options.virtualClock) {
      // Idle waits are skipped; a video, a transfer or a read of the push inbox runs in real
      // time, so the clock does too.
      engine.SetSkipWait([this](double seconds) {
        if (services.videoPlayer.IsBusy() || services.web.GetRunningCount() > 0 ||
            services.web.GetDownloadingCount() > 0 || services.push.IsReading()) {
          return false;
        }
        clock.Skip(seconds);
        return true;
      });
    }
    return std::nullopt;
  }

  // Runs the scenes (and the script, if any) until something asks to quit.
  int Run(const ProgramOptions& options, std::vector<ScriptLine> script) {
    int exitCode = 0;
    if (!options.scriptPath.empty()) {
      // The runner lives outside the scenes, so scene loads never end a script.
      GameObject* holder = engine.AddToActiveScene(GameObject::Create("ScriptRunner"));
      DontDestroyOnLoad(holder);
      auto* runner = holder->AddComponent<ScriptRunner>();
      runner->SetScript(std::move(script));
      runner->onFinished = [&exitCode, this](int code, const std::string& message) {
        if (!message.empty()) std::fprintf(stderr, "rhymebox: %s\n", message.c_str());
        exitCode = code;
        engine.Quit();
      };
    }
    engine.Run(STARTUP_SCENE, [this] { return services.host.TargetFrameRate(); });
    return exitCode;
  }

  std::string WindowSizePath() const {
    return services.host.PersistentDataPath() + "/" + WINDOW_SIZE_FILE;
  }

  // Tells the components, saves what they stored and closes the trace. The player lets go of
  // its media first: libVLC's threads stop before anything they draw into is torn down.
  void ShutDown(int exitCode) {
    services.videoPlayer.Stop(true);
    engine.NotifyQuit();
    services.prefs.Save();
    if (int w = 0, h = 0; backend && backend->WindowedSize(w, h)) {
      std::string error;
      if (!AtomicFile::Write(WindowSizePath(), std::to_string(w) + "x" + std::to_string(h) + "\n",
                             error)) {
        Debug::LogWarning("the window's size is not kept: {}", error);
      }
    }
    Trace::Emit("quit", {{"exit_code", exitCode}});
    Trace::Close();
    services.host.onMoveTaskToBack = nullptr;
    services.host.onQuit = nullptr;
  }

  DesktopServices& services;
  SkippingClock clock;
  // Declared before the app so that it outlives the engine's objects, whose pictures it
  // holds; the app and its engine are destroyed first.
  std::unique_ptr<SdlBackend> backend;
  App app;
  Engine& engine;
};

// `rhymebox push [--data-dir DIR] KEY=VALUE...`: puts one message into the push inbox of
// the data dir and ends. It touches nothing else, so it works while the app runs.
int RunPushCommand(int argc, char** argv) {
  const char* usage =
      "usage: rhymebox push [--data-dir DIR] KEY=VALUE...\n"
      "  sends the app one push message, e.g. rhymebox push update=36\n"
      "  or rhymebox push promo=https://example.com/; a running app handles it within a\n"
      "  second, a stopped one at its next start\n";
  std::string dataDir;
  std::vector<std::string> pairs;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", usage);
      return 0;
    }
    if (arg == "--data-dir" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (arg.rfind("--data-dir=", 0) == 0) {
      dataDir = arg.substr(std::strlen("--data-dir="));
    } else {
      pairs.push_back(arg);
    }
  }
  PushData data;
  std::string error = pairs.empty() ? "no KEY=VALUE given" : ParsePushArguments(pairs, data);
  if (!error.empty()) {
    std::fprintf(stderr, "rhymebox push: %s\n%s", error.c_str(), usage);
    return 2;
  }
  if (auto refused = CheckDataDir("rhymebox push", dataDir)) return *refused;
  DesktopHost host(dataDir);
  if (!InboxPush::Write(host.PersistentDataPath(), data, error)) {
    std::fprintf(stderr, "rhymebox push: the message was not sent: %s\n", error.c_str());
    return 1;
  }
  std::printf("rhymebox push: sent a message with %zu field%s to %s\n", data.size(),
              data.size() == 1 ? "" : "s", InboxPush::InboxOf(host.PersistentDataPath()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "push") return RunPushCommand(argc, argv);
  ProgramOptions options;
  std::vector<ScriptLine> script;
  if (auto done = ParseCommandLine(argc, argv, options, script)) return *done;

  // One program per data dir: a second one would lose the first one's counts.
  if (auto refused = CheckDataDir("rhymebox", options.dataDir)) return *refused;
  InstanceLock instance;
  std::string lockError;
  switch (instance.Acquire(options.dataDir, lockError)) {
    case InstanceLock::Result::Acquired:
      break;
    case InstanceLock::Result::HeldElsewhere:
      std::fprintf(stderr,
                   "rhymebox: rhymebox is already running with the data dir %s; this one stops "
                   "(close the other one, or use another --data-dir)\n",
                   options.dataDir.c_str());
      return 1;
    case InstanceLock::Result::Failed:
      std::fprintf(stderr, "rhymebox: cannot use the data directory %s (%s)\n",
                   options.dataDir.c_str(), lockError.c_str());
      return 1;
  }

  // Installed first: a stop asked while the services start is kept, and the first frame
  // honours it. SDL then leaves them in place (it sets its own only over the default ones).
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  DesktopServices services(options);
  if (!services.host.DataDirReady()) {
    std::fprintf(stderr, "rhymebox: cannot use the data dir %s: %s\n",
                 services.host.PersistentDataPath().c_str(),
                 services.host.DataDirProblem().c_str());
    return 1;
  }
  services.Install(options);

  Program program(services);
  // A package started on its placeholder content host tells a parent so.
  SongsActivity::Constants::tellMissingContentHost.Get() = true;
  SongsActivity::Constants::userSettingsFile.Get() = ProgramOptions::UserSettingsPath();
  if (auto failed = program.BuildBackend(options)) return *failed;
  int exitCode = program.Run(options, std::move(script));
  program.ShutDown(exitCode);
  return exitCode;
}
