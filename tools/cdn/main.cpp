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

// Goes to stdout for --help and to stderr after a usage error. The 16 KiB, 10 s and 5 s in the
// text are typed by hand and repeat the defaults of HttpServerLimits, so a change there has to be
// made here as well.
constexpr const char* USAGE =
    "usage: rhymebox-cdn [options] DIR\n"
    "Serves the files below DIR on http://127.0.0.1 (no directory listing, nothing outside\n"
    "DIR), GET and HEAD only (and OPTIONS with --cors). Prints \"rhymebox-cdn: serving DIR\n"
    "on http://127.0.0.1:PORT\" once listening. A request head is at most 16 KiB and must\n"
    "arrive within 10 s; a kept-alive connection may idle 5 s.\n"
    "\n"
    "  --port N            listen on port N (default: a free port)\n"
    "  --fail-404 GLOB     answer 404 for URL paths matching GLOB, e.g. '*.mp4' (repeatable)\n"
    "  --stall-after BYTES send BYTES of each body, then nothing, keeping the connection open\n"
    "  --stall-first N     with --stall-after: only the first N bodies of each file stall\n"
    "  --cut-after BYTES   announce the full length, send BYTES of each body, then close\n"
    "  --rate BYTES        send each body at BYTES per second (a slow link)\n"
    "  --head-seconds S    drop a connection whose request head takes longer (10)\n"
    "  --idle-seconds S    drop a kept-alive connection idle that long (5)\n"
    "  --cors              let pages of any origin read the files: every answer sends\n"
    "                      Access-Control-Allow-Origin: * and exposes Content-Range, ETag,\n"
    "                      Content-Length, Last-Modified and Accept-Ranges; OPTIONS\n"
    "                      preflights allow GET and HEAD with Range and If-Range\n"
    "  --log               one line per request on stderr: method, path, Range, status and\n"
    "                      body bytes sent\n"
    "  --help              this text\n";

// Accepts a decimal number only if it fills the whole argument: "12" gives 12, while "12x" stops
// at the x and is refused. A null `text`, which is what an option at the end of the command line
// passes, is refused too, so callers need no check of their own. `value` is written only on
// success.
bool ParseCount(const char* text, uint64_t& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  // strtoull reports overflow only through errno and leaves errno alone on success, so an older
  // error would otherwise make a good number look bad.
  errno = 0;
  unsigned long long parsed = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || text[0] == '-') return false;
  value = parsed;
  return true;
}

// Returns the exit status for a wrong command line, 2, so that main can report and leave in one
// statement; failures after parsing give 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "rhymebox-cdn: %s\n%s", message.c_str(), USAGE);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  FileServerOptions options;
  HttpServerLimits limits;
  std::string dir;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Only a look ahead: an option that takes a value steps over it with its own ++i. Without that
    // step the value would be read as the folder or as another option.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    uint64_t count = 0;
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (arg == "--cors") {
      // Two switches are needed: one for the file server's answers, the other so that the HTTP
      // layer hands OPTIONS to the handler instead of answering 405.
      options.cors = true;
      limits.acceptOptions = true;
    } else if (arg == "--log") {
      options.log = true;
    } else if (arg == "--port") {
      // 0 passes and means the same as leaving the option out: the system picks a free port.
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
    } else if (arg == "--stall-first") {
      if (!ParseCount(value, count)) return Fail("--stall-first needs a count");
      options.stallFirst = count;
      ++i;
    } else if (arg == "--rate") {
      // Zero is refused here, though --stall-after and --cut-after accept it.
      if (!ParseCount(value, count) || count == 0) return Fail("--rate needs bytes per second");
      options.rate = count;
      ++i;
    } else if (arg == "--head-seconds" || arg == "--idle-seconds") {
      char* end = nullptr;
      double seconds = value ? std::strtod(value, &end) : 0.0;
      // Written as !(seconds > 0.0) so that NaN is refused along with zero and negative numbers.
      // An empty value parses as 0 and fails here too.
      if (value == nullptr || *end != '\0' || !(seconds > 0.0))
        return Fail(arg + " needs a number of seconds");
      (arg == "--head-seconds" ? limits.headSeconds : limits.idleSeconds) = seconds;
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
  // stat follows symbolic links, so a link to a folder is accepted.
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
  // Has to come before any thread is started: a thread with these signals unblocked could receive
  // SIGINT or SIGTERM with its default action, which ends the process without the orderly stop
  // below.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of killing the
  // process.
  signal(SIGPIPE, SIG_IGN);

  // Declared before `http`, whose handler keeps a reference to it; locals are destroyed in reverse
  // order, so the file server outlives the HTTP server.
  FileServer files(dir, options);
  if (files.Root().empty()) {
    std::fprintf(stderr, "rhymebox-cdn: cannot resolve the folder %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return 1;
  }
  // Workers answer complete requests only (a stalled response holds one); connections that
  // are idle or still sending their request wait without one.
  HttpServer http([&files](const HttpRequest& req, HttpResponse& res) { files.Serve(req, res); },
                  limits);
  int bound = http.Bind(port);
  if (bound <= 0) {
    if (port == 0) {
      std::fprintf(stderr, "rhymebox-cdn: cannot listen on 127.0.0.1\n");
    } else {
      std::fprintf(stderr, "rhymebox-cdn: cannot listen on 127.0.0.1:%d (in use?)\n", port);
    }
    return 1;
  }
  // With port 0 the real port is known only now, and the line printed below must show it.
  port = bound;

  std::atomic<bool> stoppedBySignal{false};
  // Blocks until a stop signal arrives, while the main thread is inside Listen. It captures main's
  // locals by reference, so main must join it before returning.
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    stoppedBySignal = true;
    files.BeginShutdown();
    http.Stop();
  });

  std::printf("rhymebox-cdn: serving %s on http://127.0.0.1:%d\n", files.Root().c_str(), port);
  // stdout is fully buffered when it is a pipe, so without the flush a program waiting for this
  // line to learn the port could wait forever.
  std::fflush(stdout);
  bool listened = http.Listen();

  const bool clean = stoppedBySignal && listened;
  // When Listen ends without a signal, the waiter still sits in sigwait and join would hang.
  // SIGTERM is blocked in that thread, so sigwait takes it rather than the process dying. The
  // waiter then sets stoppedBySignal as well, which is why `clean` is computed beforehand.
  if (!clean) pthread_kill(waiter.native_handle(), SIGTERM);  // releases the waiter
  waiter.join();
  if (!clean) {
    std::fprintf(stderr, "rhymebox-cdn: the server stopped unexpectedly\n");
    return 1;
  }
  return 0;
}
