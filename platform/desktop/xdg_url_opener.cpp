#include "platform/desktop/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "platform/links.h"

extern char** environ;

XdgUrlOpener::XdgUrlOpener(std::string storeWebPrefix)
    : storeWebPrefix_(std::move(storeWebPrefix)) {}

std::string XdgUrlOpener::Translate(const std::string& url) const {
  return Links::Translate(url, storeWebPrefix_);
}

bool XdgUrlOpener::OpenURL(const std::string& url) {
  return Open(url);
}

bool XdgUrlOpener::Open(const std::string& url) {
  std::string target = Translate(url);
  if (target.empty()) {
    Trace::Emit("url_refused", {{"url", url}});
    return false;
  }
  if (dryRun) {
    Trace::Emit("url_opened", {{"url", url}, {"opened", target}, {"dry_run", true}});
    return true;
  }
  std::vector<char*> argv = {program.data(), target.data(), nullptr};
  pid_t pid = 0;
  // The opener (and the browser or mail program it starts) gets standard input, output and
  // error only: none of this program's connections, files or sockets.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Debug::LogWarning("cannot start {} for {}: {}", program, Links::ForLog(target),
                      std::strerror(error));
    Trace::Emit("url_refused", {{"url", url}});
    return false;
  }
  Trace::Emit("url_opened", {{"url", url}, {"opened", target}});
  // The opener returns at once; a thread of its own reaps it so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
