// Downloads one URL with CurlWeb, polling the way the frame loop does, and prints the wall
// time and the peak resident memory. Run by bench/download.sh.
//
//   bench_download_curlweb URL [POLL_INTERVAL_MS]              the body into memory (Get)
//   bench_download_curlweb --file PATH URL [POLL_INTERVAL_MS]  the app's path for videos:
//       streamed into PATH's partial file, synced and moved into place (Download)

#include "platform/desktop/curl_web.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Polls as the frame loop does until `done`; prints how it went.
template <typename Request>
int PollUntilDone(CurlWeb& web, const Request& request, int intervalMs, const char* what) {
  auto start = std::chrono::steady_clock::now();
  uint64_t polls = 0;
  while (!request->IsDone()) {
    auto frameStart = std::chrono::steady_clock::now();
    web.Poll();
    ++polls;
    // The rest of the frame goes to the game.
    std::this_thread::sleep_until(frameStart + std::chrono::milliseconds(intervalMs));
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  double bytes = 0;
  if constexpr (requires { request->Bytes(); }) {
    bytes = static_cast<double>(request->Bytes().size());
  } else {
    bytes = static_cast<double>(request->Size());
  }
  std::printf(
      "%s, poll every %d ms: %s%s, %.0f bytes in %.3f s (%.1f MB/s), %llu polls, peak RSS %.1f "
      "MB\n",
      what, intervalMs, request->Error().empty() ? "ok" : "FAILED: ", request->Error().c_str(),
      bytes, seconds, bytes / seconds / 1e6, static_cast<unsigned long long>(polls),
      static_cast<double>(usage.ru_maxrss) / 1024.0);
  return request->Error().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  if (argc > 2 && std::strcmp(argv[1], "--file") == 0) {
    file = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s [--file PATH] URL [POLL_INTERVAL_MS]\n", argv[0]);
    return 2;
  }
  const std::string url = argv[1];
  const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 16;

  CurlWeb web;
  if (file.empty()) return PollUntilDone(web, web.Get(url), intervalMs, "into memory");
  FileDownloadTarget target{file, file + ".part", file + ".resume"};
  return PollUntilDone(web, web.Download(url, target), intervalMs, "into a file");
}
