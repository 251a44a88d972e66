// The app's own download of one video: a tap on a video button, the video library following
// the download on the real frame loop (60 frames a second, a spinning picture updated every
// frame), CurlWeb's file download into the data dir. Prints the transfer time (from the tap
// until the request is done: the file synced and in place), the time until the button is
// playable (the library waits 0.5 s after the transfer before it says so), the resident memory
// before the tap and at its peak, and the longest frame. With SIZE and SHA256 the content list
// names the file's size and digest, so the download hashes the body as it arrives and checks
// it before the file counts. Gives up after two minutes. Run by bench/video_download.sh.
//
//   bench_video_download CDN_PREFIX VIDEO_PATH DATA_DIR [SIZE SHA256]

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/run/trace.h"
#include "engine/ui/button.h"
#include "foundation/songs_constants.h"
#include "foundation/video_library.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"
#include "platform/desktop/curl_web.h"
#include "platform/desktop/desktop_host.h"
#include "platform/fake/fake_services.h"
#include "platform/platform.h"
#include "playback/playlist_handler.h"
#include "scenes/video_prefabs.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Resident memory now, from /proc (kB).
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Stands for the home screen's animations: some work on the frame, every frame.
class Spinner : public Component {
 protected:
  void Update() override { transform().localRotation += 1.0f; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: %s CDN_PREFIX VIDEO_PATH DATA_DIR [SIZE SHA256]\n", argv[0]);
    return 2;
  }
  const int64_t expectedSize = argc == 6 ? std::atoll(argv[4]) : -1;
  const std::string expectedSha256 = argc == 6 ? argv[5] : "";
  FakeServices fakes;
  fakes.Install();
  fakes.permissions.SetGranted(VideoButton::STORAGE_PERMISSION, true);
  DesktopHost host(argv[3]);
  CurlWeb web;
  Services().host = &host;
  Services().web = &web;
  SongsActivity::Constants::SONGS_CDN_PREFIX = argv[1];

  using Clock = std::chrono::steady_clock;
  Clock::time_point started, transferred, playable;
  Trace::AddListener([&](const nlohmann::json& e) {
    const std::string name = e.value("event", "");
    if (name == "download_started") started = Clock::now();
    if (name == "download_done" || name == "download_failed") playable = Clock::now();
  });

  RealClock clock;
  Engine engine(clock);
  engine.AddPlatformPump([&web] { web.Poll(); });
  // As the app does: the library follows its downloads once a frame.
  engine.AddPlatformPump([] { VideoLibrary::Pump(); });
  GameObject* root = engine.AddToActiveScene(GameObject::Create("Catalogue"));
  root->AddComponent<PlaylistHandler>();
  BuildVideoRow(root, {{"bench", "bench", "", argv[2], "", expectedSize, expectedSha256}},
                ButtonType::Big);
  root->CreateChild("Sun")->AddComponent<Spinner>();
  for (int i = 0; i < 10; ++i) engine.RunFrame();
  const long idleKb = ResidentKb();
  VideoButton* button = SetVideoButtons::LiveButtons().at(0);
  button->gameObject()->GetComponent<Button>()->Press();
  // Held here, so the transfer ends when the request does, whoever lets go of it and when.
  std::shared_ptr<FileDownload> request = button->CurrentRequest();
  double longestFrame = 0.0;
  long frames = 0;
  const auto giveUp = Clock::now() + std::chrono::minutes(2);
  while (button->isDownloading && Clock::now() < giveUp) {
    auto frameStart = Clock::now();
    engine.RunFrame();
    longestFrame =
        std::max(longestFrame, std::chrono::duration<double>(Clock::now() - frameStart).count());
    ++frames;
    // The library sees the request done in this frame too; its wait after that is not transfer.
    if (transferred == Clock::time_point{} && (request == nullptr || request->IsDone())) {
      transferred = Clock::now();
    }
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  bool ok = button->isReadyToPlay;
  std::printf(
      "%s transfer %.3f s, playable %.3f s (the library waits 0.5 s of that), idle RSS %.1f MB, "
      "peak RSS %.1f MB, longest frame %.1f ms of %ld\n",
      ok ? "ok" : "FAILED", seconds(started, transferred), seconds(started, playable),
      static_cast<double>(idleKb) / 1024.0, static_cast<double>(usage.ru_maxrss) / 1024.0,
      longestFrame * 1000.0, frames);
  return ok ? 0 : 1;
}
