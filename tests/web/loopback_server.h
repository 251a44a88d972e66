#pragma once
// Helpers for the web tests: an HTTP server on a free loopback port in its own thread, the
// local demo CDN as a child process, and a Poll loop with a deadline.

#include "platform/web.h"
#include "tests/web/loopback_port.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// Register handlers on `http`, then Start(). Handlers that hold a connection open wait on
// IsStopping() so that the destructor never hangs.
class LoopbackServer {
 public:
  httplib::Server http;

  ~LoopbackServer() {
    stopping_ = true;
    http.stop();
    if (thread_.joinable()) thread_.join();
  }

  // Binds 127.0.0.1 on a free port and serves in the background.
  void Start() {
    port_ = http.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  bool IsStopping() const { return stopping_; }
  // Sleeps until the server shuts down: a peer that has stopped sending.
  void HoldUntilStopped() const {
    while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

 private:
  std::atomic<bool> stopping_{false};
  int port_ = -1;
  std::thread thread_;
};

// A loopback port that never completes a connection: it listens, but its accept queue is
// full and nobody accepts, so the kernel drops new handshakes as a blackholed host would.
class UnansweredPort {
 public:
  UnansweredPort() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener_, 0);
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 4; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
      fillers_.push_back(fd);
    }
  }
  ~UnansweredPort() {
    for (int fd : fillers_) close(fd);
    close(listener_);
  }
  int Port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = -1;
  std::vector<int> fillers_;
};

// Polls `web` as the frame would until `request` is done or `timeout` passes.
inline bool PollUntilDone(Web& web, const WebRequest& request,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20),
                          std::vector<float>* progress = nullptr) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    web.Poll();
    if (progress != nullptr) progress->push_back(request.Progress());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request.IsDone();
}

// The rhymebox-cdn program serving a folder; stopped with SIGTERM when destroyed.
class CdnProcess {
 public:
  explicit CdnProcess(std::vector<std::string> arguments) {
    // Everything the child needs is built before fork: it may only exec.
    std::string program = RHYMEBOX_BINARY_DIR "/rhymebox-cdn";
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    stdout_ = fdopen(out[0], "r");
    char line[4096];
    if (stdout_ != nullptr && std::fgets(line, sizeof(line), stdout_) != nullptr) {
      firstLine_ = line;
      auto colon = firstLine_.rfind(':');
      if (colon != std::string::npos) port_ = std::atoi(firstLine_.c_str() + colon + 1);
    }
  }
  ~CdnProcess() {
    if (pid_ > 0) Stop();
    if (stdout_ != nullptr) std::fclose(stdout_);
  }

  // Sends SIGTERM and returns the exit status (as waitpid reports it).
  int Stop() { return StopChild(pid_); }

  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  const std::string& FirstLine() const { return firstLine_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  pid_t pid_ = -1;
  FILE* stdout_ = nullptr;
  std::string firstLine_;
  int port_ = -1;
};
