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

// Decodes %XX escapes; a malformed escape stays as it is.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Why a mailto link must not be handed over, or "" when it may.
std::string MailtoProblem(const std::string& url) {
  for (unsigned char c : url) {
    if (std::isspace(c)) return "it holds whitespace that is not encoded";
    if (c >= 0x80) return "it holds characters outside ASCII that are not encoded";
  }
  size_t query = url.find('?');
  if (query == std::string::npos) return "";
  size_t start = query + 1;
  while (start <= url.size()) {
    size_t end = url.find('&', start);
    if (end == std::string::npos) end = url.size();
    std::string field = url.substr(start, end - start);
    std::string name = Lower(PercentDecoded(field.substr(0, field.find('='))));
    if (name == "attach" || name == "attachment") return "it asks to attach a file";
    start = end + 1;
  }
  return "";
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
  if (scheme == "http" || scheme == "https") return url;
  if (scheme == "mailto") {
    std::string problem = MailtoProblem(url);
    if (!problem.empty()) {
      Debug::LogWarning("refusing to open a mail link: {}", problem);
      return "";
    }
    return url;
  }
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
  int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Debug::LogWarning("cannot start {} for {}: {}", program, target, std::strerror(error));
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
