/*
 * Answers the app's questions about its surroundings from stored fields, the settings and calls to
 * the page. Quit and MoveTaskToBack both end by telling the page to take over; Quit also leaves a
 * flag and runs a callback.
 */
#include "platform/web/web_host.h"

#include "engine/core/log.h"
#include "platform/settings.h"
#include "platform/web/web_page.h"
#include "platform/web/web_storage_calls.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

WebHost::WebHost(std::string dataDir) : dataDir_(std::move(dataDir)) {
  std::error_code error;
  // With the error_code form a failure is logged and the host is still built, where the other form
  // would throw.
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
  // The forced switch wins over the browser's flag. Being online is reported as a local network,
  // whatever the real connection is.
  if (forcedOffline_ || !rb_web_online()) return NetworkReachability::NotReachable;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void WebHost::SetLoggerEnabled(bool enabled) {
  Debug::SetEnabled(enabled);
}

StorageFigures WebHost::Storage() const {
  return {rb_web_storage_free(), rb_web_storage_persisted()};
}

// A page cannot send itself to the background: leaving is the page's own (the browser's tab
// or back navigation), so the app only tells the page.
void WebHost::MoveTaskToBack() {
  rb_web_hide();
}

void WebHost::Quit() {
  // Set before the callback, so that onQuit already sees QuitRequested() as true.
  quitRequested_ = true;
  if (onQuit) onQuit();
  rb_web_hide();
}

void WebHost::SetScreenMetrics(int width, int height, float dpi) {
  width_ = width;
  height_ = height;
  dpi_ = dpi;
}
