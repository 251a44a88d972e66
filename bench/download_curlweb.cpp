// Downloads one URL with CurlWeb, polling the way the frame loop does, and prints the wall
// time and the peak resident memory. Run by bench/download.sh.
//
//   bench_download_curlweb URL [POLL_INTERVAL_MS]

#include "platform/desktop/curl_web.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s URL [POLL_INTERVAL_MS]\n", argv[0]);
    return 2;
  }
  const std::string url = argv[1];
  const int intervalMs = argc > 2 ? std::atoi(argv[2]) : 16;

  CurlWeb web;
  auto start = std::chrono::steady_clock::now();
  auto request = web.Get(url);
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
  const double bytes = static_cast<double>(request->Bytes().size());
  std::printf(
      "poll every %d ms: %s%s, %.0f bytes in %.3f s (%.1f MB/s), %llu polls, peak RSS %.1f MB\n",
      intervalMs, request->Error().empty() ? "ok" : "FAILED: ", request->Error().c_str(), bytes,
      seconds, bytes / seconds / 1e6, static_cast<unsigned long long>(polls),
      static_cast<double>(usage.ru_maxrss) / 1024.0);
  return request->Error().empty() ? 0 : 1;
}
