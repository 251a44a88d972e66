#pragma once
// The system's nginx serving a folder on a free loopback port, for the tests that download
// from a real web server. Its site is the publishers' example of dist/nginx/ with only its
// address and root changed; everything nginx writes (pid, logs, temp files) stays in a temp
// prefix of the test's own, so it runs as any user. Stopped when destroyed.
//
// nginx missing is a failure, never a skip: tools/install-deps installs it.

#include "tests/web/loopback_port.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class NginxProcess {
 public:
  // Serves `root` at http://127.0.0.1:Port()/. `rateBytesPerSecond` > 0 throttles every body,
  // so that a test can stop a download half way.
  explicit NginxProcess(const std::filesystem::path& root, int64_t rateBytesPerSecond = 0) {
    const std::string binary = Binary();
    if (binary.empty()) {
      error_ = "nginx is not installed (tools/install-deps installs it)";
      return;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rhymebox-nginx-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error_ = "cannot make a temp prefix for nginx";
      return;
    }
    prefix_ = pattern;
    // A port that another program takes between the probe and nginx's bind: try another.
    for (int attempt = 0; attempt < 5 && port_ < 0; ++attempt) {
      int port = UnusedPort();
      if (!WriteConfig(root, port, rateBytesPerSecond)) return;
      if (Launch(binary, port)) port_ = port;
    }
  }

  ~NginxProcess() {
    Stop();
    std::error_code ignored;
    if (!prefix_.empty()) std::filesystem::remove_all(prefix_, ignored);
  }

  NginxProcess(const NginxProcess&) = delete;
  NginxProcess& operator=(const NginxProcess&) = delete;

  // Whether it serves; otherwise Error() says why.
  bool Started() const { return port_ > 0; }
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return Host() + path; }
  // What nginx logged about each request (one line each), for a test's failure message.
  std::string AccessLog() const { return ReadFile(prefix_ / "access.log"); }

  void Stop() { StopChild(pid_); }

  // nginx from PATH or Debian's /usr/sbin, "" when there is none.
  static std::string Binary() {
    std::vector<std::string> candidates;
    if (const char* path = std::getenv("PATH")) {
      std::stringstream folders(path);
      for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty()) candidates.push_back(folder + "/nginx");
    }
    candidates.push_back("/usr/sbin/nginx");
    for (const auto& candidate : candidates) {
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
  }

 private:
  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static bool Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
  }

  bool WriteConfig(const std::filesystem::path& root, int port, int64_t rate) {
    std::string site = ReadFile(std::filesystem::path(RHYMEBOX_SOURCE_DIR) / "dist" / "nginx" /
                                "rhymebox-content.conf");
    if (!Replace(site, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";") ||
        !Replace(site, "root /srv/rhymebox/cdn;", "root " + root.string() + ";")) {
      error_ = "dist/nginx/rhymebox-content.conf lost its \"listen 80;\" or \"root\" line";
      return false;
    }
    std::ofstream(prefix_ / "site.conf") << site;
    const std::string p = prefix_.string();
    std::ostringstream main;
    main << "daemon off;\nmaster_process on;\nworker_processes 1;\n"
         << "pid " << p << "/nginx.pid;\nerror_log " << p << "/error.log warn;\n";
    // Started by root, the workers would drop to "nobody" and could not read the test's
    // private temp folders: keep them as the user who runs the test.
    if (geteuid() == 0) {
      const passwd* user = getpwuid(geteuid());
      const group* grp = getgrgid(getegid());
      if (user != nullptr && grp != nullptr)
        main << "user " << user->pw_name << " " << grp->gr_name << ";\n";
    }
    main << "events {\n  worker_connections 64;\n}\nhttp {\n"
         << "  access_log " << p << "/access.log;\n"
         << "  client_body_temp_path " << p << "/client_body;\n"
         << "  proxy_temp_path " << p << "/proxy;\n"
         << "  fastcgi_temp_path " << p << "/fastcgi;\n"
         << "  uwsgi_temp_path " << p << "/uwsgi;\n"
         << "  scgi_temp_path " << p << "/scgi;\n"
         << "  default_type application/octet-stream;\n"
         // As Debian's own nginx.conf has it.
         << "  sendfile on;\n  tcp_nopush on;\n";
    // Throttled, nginx sends what the rate allows in one piece and then waits: small pieces
    // keep the progress smooth (a piece of 8 KiB is a few percent of a demo video).
    if (rate > 0) main << "  limit_rate " << rate << ";\n  sendfile_max_chunk 8k;\n";
    main << "  include " << p << "/site.conf;\n}\n";
    std::ofstream(prefix_ / "nginx.conf") << main.str();
    return true;
  }

  // Starts nginx and waits until it accepts connections on `port`; false when it exits first.
  bool Launch(const std::string& binary, int port) {
    const std::string p = prefix_.string();
    std::vector<std::string> arguments = {
        binary, "-p", p + "/", "-c", p + "/nginx.conf", "-e", p + "/error.log"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string errors = p + "/stderr.txt";
    pid_ = fork();
    if (pid_ == 0) {
      FILE* out = std::freopen(errors.c_str(), "w", stderr);
      (void)out;
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        error_ = "nginx exited: " + ReadFile(errors) + ReadFile(prefix_ / "error.log");
        return false;
      }
      if (AcceptsOn(port)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = "nginx did not listen on port " + std::to_string(port) + ": " + ReadFile(errors);
    Stop();
    return false;
  }

  std::filesystem::path prefix_;
  std::string error_;
  pid_t pid_ = -1;
  int port_ = -1;
};
