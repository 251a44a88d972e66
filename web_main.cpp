// rhymebox in a browser tab: the same scenes and subsystems as the desktop program, drawn on
// the page's canvas, with sound through WebAudio and frames on the browser's animation
// frames. The page (web/index.html) passes the command line: `--script FILE` (the page's
// ?script=URL, fetched into the page's file system first) and `--set KEY=VALUE` (?set=...).
//
// Videos play in the page's video element, links open through the browser, push messages come
// from the messages document on the content host, the ads are the desktop's sandbox SDKs, drawn
// in the canvas, and web requests and downloads go through the browser's fetch() into the
// page's private storage.

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/run/net_script_command.h"
#include "engine/run/push_script_command.h"
#include "engine/run/script.h"
#include "engine/run/trace.h"
#include "engine/web/web_audio.h"
#include "engine/web/web_backend.h"
#include "engine/web/web_calls.h"
#include "engine/web/web_image_loader.h"
#include "engine/web/web_trace.h"
#include "foundation/app_constants.h"
#include "foundation/songs_constants.h"
#include "library/video_button.h"
#include "platform/desktop/sandbox_ad_context.h"
#include "platform/desktop/sandbox_kidoz.h"
#include "platform/desktop/sandbox_mobile_ads.h"
#include "platform/desktop/sandbox_superawesome.h"
#include "platform/desktop/store_page_review.h"
#include "platform/document_push.h"
#include "platform/fake/fake_services.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/web/web_client.h"
#include "platform/web/web_host.h"
#include "platform/web/web_permissions.h"
#include "platform/web/web_prefs.h"
#include "platform/web/web_url_opener.h"
#include "platform/web/web_video_player.h"
#include "scenes/scenes.h"
#include "shell/app.h"
#include "shell/program_options.h"
#include "shell/program_start.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Where the page's package puts the assets and the sounds' lengths, and the data folder.
constexpr const char* ASSETS_DIR = "/assets";
constexpr const char* SOUND_LENGTHS = "/sound-lengths.json";
constexpr const char* PICTURE_SIZES = "/picture-sizes.json";
constexpr const char* DATA_DIR = "/data";
// Sounds are fetched from beside the page, under the same names.
constexpr const char* SOUNDS_URL = "assets/";
// Frames run at once on the way to the home screen, at most.
constexpr int START_FRAMES_AT_ONCE = 100;

// The download floor and cap, as on the desktop: settings with the same defaults.
WebDownloadLimits DownloadLimits() {
  const Settings& settings = Settings::Get();
  WebDownloadLimits limits;
  limits.lowSpeedBytesPerSecond = std::max<int64_t>(
      1, settings.Int64("download_low_speed_bytes_per_second", limits.lowSpeedBytesPerSecond));
  limits.lowSpeedSeconds =
      std::max<int32_t>(1, settings.Int("download_low_speed_seconds", limits.lowSpeedSeconds));
  limits.maxBytes = std::max<int64_t>(1, settings.Int64("download_max_bytes", limits.maxBytes));
  return limits;
}

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The messages document beside the videos on the content host; none while the host is the
// built-in placeholder.
std::string MessagesDocumentUrl() {
  if (!SongsActivity::Constants::HasContentHost()) return "";
  return SongsActivity::Constants::SONGS_CDN_PREFIX.Get() + "/messages.json";
}

// Every outside service of the page; those without a browser backend stay the fakes.
struct WebServices {
  WebServices()
      : host(DATA_DIR),
        web(DownloadLimits()),
        audio([](const std::string& name) { return UrlOf(name); },
              [this](const std::string& name) { return LengthOf(name); }),
        videoPlayer(DATA_DIR, VideoButton::LOCAL_FOLDER,
                    [](int id) { return WebImageLoader::Adopt(id); }),
        urlOpener(Settings::Get().String("store_web_url")),
        review([this](const std::string& url) { return urlOpener.OpenURL(url); }, host.PackageId()),
        push(web, prefs, MessagesDocumentUrl, [] { return Seconds(); }),
        mobileAds(sandboxAds),
        superAwesome(sandboxAds),
        kidoz(sandboxAds) {
    std::string text;
    // The pictures too are beside the page, fetched as they are first shown.
    if (ProgramStart::ReadFile(PICTURE_SIZES, text)) {
      nlohmann::json sizes = nlohmann::json::parse(text, nullptr, false);
      std::map<std::string, std::pair<int, int>> pictures;
      if (sizes.is_object()) {
        for (const auto& [file, size] : sizes.items()) {
          if (size.is_array() && size.size() == 2 && size[0].is_number_integer() &&
              size[1].is_number_integer())
            pictures[file] = {size[0].get<int>(), size[1].get<int>()};
        }
      }
      images.ServeFrom(ASSETS_DIR, SOUNDS_URL, std::move(pictures));
    }
    if (ProgramStart::ReadFile(SOUND_LENGTHS, text)) {
      nlohmann::json lengths = nlohmann::json::parse(text, nullptr, false);
      if (lengths.is_object()) {
        for (const auto& [file, seconds] : lengths.items()) {
          if (seconds.is_number()) soundLengths[file] = seconds.get<double>();
        }
      }
    }
  }

  // A sound's file relative to the assets folder, as the page serves it.
  static std::string Relative(const std::string& name) {
    std::string path = Assets::PathOf(name);
    std::string root = std::string(ASSETS_DIR) + "/";
    return path.rfind(root, 0) == 0 ? path.substr(root.size()) : "";
  }
  static std::string UrlOf(const std::string& name) {
    std::string relative = Relative(name);
    return relative.empty() ? "" : SOUNDS_URL + relative;
  }
  double LengthOf(const std::string& name) const {
    auto found = soundLengths.find(Relative(name));
    return found == soundLengths.end() ? -1.0 : found->second;
  }

  void Install() {
    fakes.Install();
    PlatformServices& services = Services();
    services.host = &host;
    services.prefs = &prefs;
    services.permissions = &permissions;
    services.web = &web;
    services.videoPlayer = &videoPlayer;
    services.urlOpener = &urlOpener;
    services.review = &review;
    services.push = &push;
    services.mobileAds = &mobileAds;
    services.superAwesome = &superAwesome;
    services.kidoz = &kidoz;
    Assets::SetRoot(ASSETS_DIR);
    Assets::LoadManifest(std::string(ASSETS_DIR) + "/assets.json");
    Assets::SetImageLoader(&images);
    Audio::SetLoader(&audio);
    Audio::SetOutput(&audio);
    RegisterNetScriptCommand([this](bool online) {
      web.SetOnline(online);
      host.SetForcedOffline(!online);
    });
    // Straight to the app's handler, in a later frame, as a fetched message reaches it.
    RegisterPushScriptCommand([this](const PushData& data) {
      PushMessage message;
      message.data = data;
      message.from = "script";
      MainThread::Post([this, message] {
        if (push.onMessageReceived) push.onMessageReceived(message);
      });
      return std::string();
    });
  }

  FakeServices fakes;
  WebHost host;
  WebPrefs prefs;
  WebPermissions permissions;
  WebClient web;
  WebImageLoader images;
  WebAudio audio;
  WebVideoPlayer videoPlayer;
  WebUrlOpener urlOpener;
  StorePageReview review;
  DocumentPush push;
  // The ad SDKs of our own, as on the desktop: test ads drawn in the canvas.
  SandboxAdContext sandboxAds;
  SandboxMobileAds mobileAds;
  SandboxSuperAwesome superAwesome;
  SandboxKidoz kidoz;
  std::map<std::string, double> soundLengths;
};

// What the frames run on; made once and kept for the page's life.
struct Page {
  WebServices services;
  RealClock clock;
  std::unique_ptr<WebBackend> backend;
  std::unique_ptr<App> app;
  Engine* engine = nullptr;
  int exitCode = 0;
  bool started = false;  // the home screen has been drawn
  int startFrames = 0;
};

Page* page = nullptr;

// A frame of the engine, run when one is due (an animation, a timer, a transfer) or input has
// arrived; it asks for the next when the engine wants it, so a screen where nothing moves runs
// none but the engine's idle looks around.
void Frame() {
  page->engine->RunFrame();
  // A page ends without notice (a reload, a closed tab): what changed is kept at once.
  if (page->services.prefs.HasUnsavedChanges()) page->services.prefs.Save();
  if (page->engine->QuitRequested()) {
    WebBackend::StopFrames();
    page->engine->NotifyQuit();
    page->services.prefs.Save();
    Trace::Emit("quit", {{"exit_code", page->exitCode}});
    page->services.host.Quit();
    return;
  }
  // On the way to the home screen (the loading screen, the scenes after it) the frames follow
  // one another at once: nothing there moves for long enough to wait for the display. (A
  // start that never gets there keeps to the display after a while.)
  if (!page->started && ((page->engine->ActiveScene().name == AppConstants::MAINSCENE &&
                          !page->engine->SceneActivatedInLastFrame()) ||  // drawn in this frame
                         ++page->startFrames > START_FRAMES_AT_ONCE))
    page->started = true;
  double next = page->engine->SecondsToNextFrame();
  if (page->engine->SceneActivatedInLastFrame() || (!page->started && next <= 0.0)) {
    WebBackend::FrameNow();
  } else {
    WebBackend::FrameIn(next);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "rhymebox: %s\n", error.c_str());
    return 2;
  }
  // Each trace event goes to the page's console, one JSON object a line, and can be saved.
  WebTrace::Install();
  std::vector<ScriptLine> script;
  if (auto done =
          ProgramStart::Run(options, std::string(ASSETS_DIR) + "/settings.json", "", script))
    return *done;

  page = new Page;
  page->services.Install();
  page->backend = std::make_unique<WebBackend>(
      [](int w, int h, float dpi) { page->services.host.SetScreenMetrics(w, h, dpi); });
  // The same app as the desktop program's, with its engine and scenes.
  page->app = std::make_unique<App>(Settings::Get(), page->clock);
  page->engine = &page->app->engine();
  page->engine->SetBackend(page->backend.get());
  page->services.host.onQuit = [] { page->engine->Quit(); };
  page->engine->AddPlatformPump([] { page->services.web.Poll(); });
  page->engine->AddPlatformPump([] {
    page->services.sandboxAds.Pump();
    page->engine->RequestFrameIn(page->services.sandboxAds.SecondsToNextTimer());
  });
  page->engine->AddPlatformPump([] {
    page->services.push.Poll();
    page->engine->RequestFrameIn(page->services.push.SecondsToNextFetch());
  });
  if (!script.empty()) {
    GameObject* holder = page->engine->AddToActiveScene(GameObject::Create("ScriptRunner"));
    DontDestroyOnLoad(holder);
    auto* runner = holder->AddComponent<ScriptRunner>();
    runner->SetScript(std::move(script));
    runner->onFinished = [](int code, const std::string& message) {
      if (!message.empty()) std::fprintf(stderr, "rhymebox: %s\n", message.c_str());
      page->exitCode = code;
      Trace::Emit("script_finished", {{"exit_code", code}});
    };
  }
  page->engine->RequestLoad(STARTUP_SCENE);
  // Frames as the engine asks for them; main returns and the page keeps running.
  WebBackend::RunFrames(Frame);
  return 0;
}
