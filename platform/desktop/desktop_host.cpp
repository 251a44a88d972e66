/*
 * Answers the program's questions about its surroundings: data dir, locale, network and screen.
 * The constructor keeps both the path and the problem from DataDir::Prepare, so a refused folder
 * does not stop construction and callers must ask DataDirReady. Window operations are forwarded to
 * callbacks, which may be unset.
 */
#include "platform/desktop/desktop_host.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "platform/settings.h"

namespace {

constexpr std::chrono::seconds REACHABILITY_CACHE{1};

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

// One interface that is up, is not loopback and has an IPv4 or IPv6 address is enough. No traffic
// is sent, so the result does not prove that the internet answers.
NetworkReachability ScanInterfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  NetworkReachability result = NetworkReachability::NotReachable;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr, which must be skipped before its family
    // is read.
    if (!entry->ifa_addr) continue;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    int family = entry->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) {
      result = NetworkReachability::ReachableViaLocalAreaNetwork;
      // Leaves only the loop, so that the list is still freed below.
      break;
    }
  }
  ::freeifaddrs(list);
  return result;
}

}  // namespace

DesktopHost::DesktopHost(const std::string& dataDir) {
  DataDir::Prepared prepared = PrepareDataDir(dataDir);
  dataPath = std::move(prepared.path);
  dataProblem = std::move(prepared.problem);
}

// When the folder passes, DataDir also takes it as the root for later CheckFolder calls.
DataDir::Prepared DesktopHost::PrepareDataDir(const std::string& dataDir) {
  return DataDir::Prepare(dataDir.empty() ? DefaultDataDir() : dataDir);
}

std::string DesktopHost::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid for XDG base directories and are ignored.
  if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / PRODUCT_NAME).string();
  return (std::filesystem::path(HomeDir()) / ".local" / "share" / PRODUCT_NAME).string();
}

std::string DesktopHost::PackageId() const {
  return Settings::Get().String("package_id", DEFAULT_PACKAGE_ID);
}

NetworkReachability DesktopHost::InternetReachability() const {
  if (forcedOffline) return NetworkReachability::NotReachable;
  auto now = std::chrono::steady_clock::now();
  // `scanned` forces the first scan, when lastScan holds no real time. After a scan at 10.0 s, a
  // call at 10.9 s gets the stored answer and one at 11.0 s scans again.
  if (!scanned || now - lastScan >= REACHABILITY_CACHE) {
    lastReachability = ScanInterfaces();
    lastScan = now;
    scanned = true;
  }
  return lastReachability;
}

void DesktopHost::SetScreenMetrics(int width, int height, float dpi) {
  screenWidth = width;
  screenHeight = height;
  screenDpi = dpi;
}

void DesktopHost::SetLoggerEnabled(bool enabled) {
  Debug::SetEnabled(enabled);
}

void DesktopHost::MoveTaskToBack() {
  if (onMoveTaskToBack) onMoveTaskToBack();
}

void DesktopHost::Quit() {
  // Set before the callback, so the request is recorded even when no callback is plugged in.
  quitRequested = true;
  if (onQuit) onQuit();
}

std::string DesktopHost::LocaleFrom(const char* (*get)(const char* name)) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = get(name);
    // The value is returned whole: with LC_ALL empty, LC_MESSAGES unset and LANG "hi_IN.UTF-8",
    // the result is "hi_IN.UTF-8".
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
}

std::string DesktopHost::SystemLanguage() const {
  return LocaleFrom([](const char* name) -> const char* { return std::getenv(name); });
}
