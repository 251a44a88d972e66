#include "platform/desktop/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/run/trace.h"

extern char** environ;

namespace {

constexpr const char* MARKET_DETAILS = "market://details?id=";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The scheme before the first ':' when it is well formed (a letter, then letters, digits,
// '+', '-', '.'), else "".
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
  }
  return Lower(url.substr(0, colon));
}

bool HasControlCharacters(const std::string& url) {
  return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

XdgUrlOpener::XdgUrlOpener(std::string storeWebPrefix)
    : storeWebPrefix_(std::move(storeWebPrefix)) {}

std::string XdgUrlOpener::Translate(const std::string& url) const {
  if (HasControlCharacters(url)) {
    Debug::LogWarning("refusing to open a link with control characters");
    return "";
  }
  std::string scheme = SchemeOf(url);
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return url;
  if (scheme == "market") {
    if (Lower(url.substr(0, std::strlen(MARKET_DETAILS))) != MARKET_DETAILS) {
      Debug::LogWarning("refusing to open the store link {}: only store pages can be opened", url);
      return "";
    }
    return storeWebPrefix_ + url.substr(std::strlen(MARKET_DETAILS));
  }
  Debug::LogWarning("refusing to open {}: only http, https, market and mailto links are opened",
                    url);
  return "";
}

void XdgUrlOpener::OpenURL(const std::string& url) {
  std::string target = Translate(url);
  if (target.empty()) {
    Trace::Emit("url_refused", {{"url", url}});
    return;
  }
  std::vector<char*> argv = {program.data(), target.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Debug::LogWarning("cannot start {} for {}: {}", program, target, std::strerror(error));
    Trace::Emit("url_refused", {{"url", url}});
    return;
  }
  Trace::Emit("url_opened", {{"url", url}, {"opened", target}});
  // The opener returns at once; a thread of its own reaps it so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
