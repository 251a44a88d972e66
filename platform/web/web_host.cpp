#include "platform/web/web_host.h"

#include "engine/core/log.h"
#include "platform/settings.h"
#include "platform/web/web_page.h"
#include "platform/web/web_storage_calls.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

WebHost::WebHost(std::string dataDir) : dataDir_(std::move(dataDir)) {
  std::error_code error;
  std::filesystem::create_directories(dataDir_, error);
  if (error) Debug::LogError("the data folder {} cannot be made: {}", dataDir_, error.message());
}

std::string WebHost::PackageId() const {
  return Settings::Get().String("package_id", DEFAULT_PACKAGE_ID);
}

std::string WebHost::SystemLanguage() const {
  char* tag = rb_web_language();
  if (tag == nullptr) return "";
  std::string language = tag;
  std::free(tag);
  return language;
}

NetworkReachability WebHost::InternetReachability() const {
  if (forcedOffline_ || !rb_web_online()) return NetworkReachability::NotReachable;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void WebHost::SetLoggerEnabled(bool enabled) {
  Debug::SetEnabled(enabled);
}

// A page cannot send itself to the background: leaving is the page's own (the browser's tab
// or back navigation), so the app only tells the page.
std::string WebHost::StorageNote() const {
  std::string note;
  const double free = rb_web_storage_free();
  if (free >= 0) {
    constexpr double GB = 1000.0 * 1000.0 * 1000.0;
    note = free >= GB ? fmt::format("{:.1f} GB free", free / GB)
                      : fmt::format("{:.0f} MB free", free / (GB / 1000.0));
  }
  const int persisted = rb_web_storage_persisted();
  if (persisted >= 0) {
    if (!note.empty()) note += " \u00b7 ";
    // Short enough for the line to stay one line: the browser keeps them, or may clear them
    // when its disk runs short.
    note += persisted == 1 ? "kept safe" : "may be cleared";
  }
  return note;
}

void WebHost::MoveTaskToBack() {
  rb_web_hide();
}

void WebHost::Quit() {
  quitRequested_ = true;
  if (onQuit) onQuit();
  rb_web_hide();
}

void WebHost::SetScreenMetrics(int width, int height, float dpi) {
  width_ = width;
  height_ = height;
  dpi_ = dpi;
}
