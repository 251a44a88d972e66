/*
 * Turns each event into one line of JSON with a UTC time stamp and appends it to a log file. The
 * file is opened by the first event and the descriptor is then kept until destruction. The mutex
 * guards the descriptor and the whole write loop, so lines from several threads do not mix.
 */
#include "platform/desktop/jsonl_analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"
#include "platform/desktop/atomic_file.h"

namespace {

// UTC with milliseconds, ISO 8601.
std::string NowIso8601() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Only the part below one second: 1700000000123 ms since the epoch leaves 123.
  auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // The reentrant form fills our own struct; gmtime's shared buffer could be overwritten by
  // another thread logging at the same time.
  gmtime_r(&seconds, &utc);
  char text[96];  // room for any int the fields could hold, so nothing is cut
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms));
  return text;
}

}  // namespace

JsonlAnalytics::JsonlAnalytics(const std::string& dataDir) : path_(dataDir + "/analytics.jsonl") {}

JsonlAnalytics::~JsonlAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void JsonlAnalytics::FixDependencies(std::function<void()> done) {
  if (done) done();
}

void JsonlAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  collectionEnabled_ = enabled;
}

// The caller must hold mutex_. A failed open leaves fd_ at -1, so the next event tries again.
bool JsonlAnalytics::OpenLocked() {
  if (fd_ >= 0) return true;
  // O_NONBLOCK keeps the open from hanging on a FIFO without a reader; the check below then
  // accepts regular files only.
  fd_ = AtomicFile::OpenPrivate(path_, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK);
  struct stat info {};
  if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd_);
    fd_ = -1;
    // Set after close, which may change errno itself; the message below depends on it.
    errno = EINVAL;
  }
  if (fd_ < 0) {
    Debug::LogWarning("cannot open the analytics log {}: {}", path_,
                      errno == ELOOP    ? "it is a symbolic link"
                      : errno == EINVAL ? "it is not a regular file"
                                        : std::strerror(errno));
    return false;
  }
  return true;
}

bool JsonlAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                              const std::string& parameterValue) {
  nlohmann::json event = {{"time", NowIso8601()},
                          {"name", name},
                          {"parameter", parameterName},
                          {"value", parameterValue}};
  // Invalid UTF-8 in a value (typed text) is replaced rather than refused.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(mutex_);
  if (!OpenLocked()) return false;
  size_t written = 0;
  while (written < line.size()) {
    // A write may take only part of the line: if 60 of 100 bytes go out, the next round sends the
    // other 40 from offset 60.
    ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Debug::LogWarning("cannot append to the analytics log {}: {}", path_, std::strerror(errno));
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}
