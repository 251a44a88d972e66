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
#include "platform/links.h"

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
  if (scheme == "http" || scheme == "https") {
    if (Links::IsWebUrl(url)) return url;
    Debug::LogWarning("refusing to open {}: a web link needs a host and no white space", url);
    return "";
  }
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
    std::string id = Links::StoreId(url);
    if (id.empty()) {
      Debug::LogWarning("refusing to open the store link {}: its id is not a package name", url);
      return "";
    }
    // The store's page must itself be a web link: with no store page set, an id alone would
    // be taken for a file or an option.
    std::string page = storeWebPrefix_ + id;
    if (!Links::IsWebUrl(page)) {
      Debug::LogWarning("refusing to open the store link {}: no store web page is set", url);
      return "";
    }
    return page;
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
