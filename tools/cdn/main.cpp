// rhymebox-cdn: serves a folder on 127.0.0.1 as the content CDN for the demo and the tests.

#include "file_server.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr const char* USAGE =
    "usage: rhymebox-cdn [options] DIR\n"
    "Serves the files below DIR on http://127.0.0.1 (no directory listing, nothing outside\n"
    "DIR). Prints \"rhymebox-cdn: serving DIR on http://127.0.0.1:PORT\" once listening.\n"
    "\n"
    "  --port N            listen on port N (default: a free port)\n"
    "  --fail-404 GLOB     answer 404 for URL paths matching GLOB, e.g. '*.mp4' (repeatable)\n"
    "  --stall-after BYTES send BYTES of each body, then nothing, keeping the connection open\n"
    "  --cut-after BYTES   announce the full length, send BYTES of each body, then close\n"
    "  --rate BYTES        send each body at BYTES per second (a slow link)\n"
    "  --log               one line per request on stderr: method, path, Range, status and\n"
    "                      body bytes sent\n"
    "  --help              this text\n";

// Number of worker threads: stalled responses each hold one.
constexpr size_t WORKERS = 32;

bool ParseCount(const char* text, uint64_t& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long parsed = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || text[0] == '-') return false;
  value = parsed;
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "rhymebox-cdn: %s\n%s", message.c_str(), USAGE);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  FileServerOptions options;
  std::string dir;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    uint64_t count = 0;
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (arg == "--log") {
      options.log = true;
    } else if (arg == "--port") {
      if (!ParseCount(value, count) || count > 65535) return Fail("--port needs a port number");
      port = static_cast<int>(count);
      ++i;
    } else if (arg == "--fail-404") {
      if (value == nullptr) return Fail("--fail-404 needs a pattern");
      options.fail404Globs.push_back(value);
      ++i;
    } else if (arg == "--stall-after") {
      if (!ParseCount(value, count)) return Fail("--stall-after needs a byte count");
      options.stallAfter = count;
      ++i;
    } else if (arg == "--rate") {
      if (!ParseCount(value, count) || count == 0) return Fail("--rate needs bytes per second");
      options.rate = count;
      ++i;
    } else if (arg == "--cut-after") {
      if (!ParseCount(value, count)) return Fail("--cut-after needs a byte count");
      options.cutAfter = count;
      ++i;
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown option " + arg);
    } else if (dir.empty()) {
      dir = arg;
    } else {
      return Fail("only one folder can be served");
    }
  }
  if (dir.empty()) return Fail("no folder to serve");
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    std::fprintf(stderr, "rhymebox-cdn: %s is not a folder\n", dir.c_str());
    return 1;
  }

  // Signals are taken by one thread with sigwait; every other thread (the server's workers
  // included) inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  FileServer files(dir, options);
  if (files.Root().empty()) {
    std::fprintf(stderr, "rhymebox-cdn: cannot resolve the folder %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return 1;
  }
  httplib::Server http;
  http.new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
  files.Install(http);

  if (port == 0) {
    port = http.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      std::fprintf(stderr, "rhymebox-cdn: cannot listen on 127.0.0.1\n");
      return 1;
    }
  } else if (!http.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "rhymebox-cdn: cannot listen on 127.0.0.1:%d (in use?)\n", port);
    return 1;
  }

  std::atomic<bool> stoppedBySignal{false};
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    stoppedBySignal = true;
    files.BeginShutdown();
    http.stop();
  });

  std::printf("rhymebox-cdn: serving %s on http://127.0.0.1:%d\n", files.Root().c_str(), port);
  std::fflush(stdout);
  http.listen_after_bind();

  const bool clean = stoppedBySignal;
  if (!clean) pthread_kill(waiter.native_handle(), SIGTERM);  // releases the waiter
  waiter.join();
  if (!clean) {
    std::fprintf(stderr, "rhymebox-cdn: the server stopped unexpectedly\n");
    return 1;
  }
  return 0;
}
