/*
 * Reads and writes the engagement counters straight in the preferences store. Counter writes go
 * through IncreaseCounter or SetCounter, which skip an empty key and save at once. The session
 * count must be raised before UpdateDaysSinceInstalled runs, because a count of exactly 1 marks
 * the first start there. Folder deletion stands apart and touches no counter.
 */
#include "foundation/local_storage.h"

#include "engine/core/log.h"
#include "foundation/app_constants.h"
#include "foundation/date_utils.h"
#include "platform/platform.h"
#include "platform/prefs.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {
// Dereferences unchecked, so the preferences service must be in place before a counter is read or
// written.
Prefs& Store() {
  return *Services().prefs;
}
}  // namespace

void LocalStorage::UpdateSessionCount() {
  IncreaseCounter(AppConstants::SESSIONCOUNTER, 1);
}

int32_t LocalStorage::GetSessionCount() {
  return Store().GetInt(AppConstants::SESSIONCOUNTER, 0);
}

void LocalStorage::UpdateDaysSinceInstalled() {
  const std::string& stamp = AppConstants::INSTALLTIMESTAMP;
  // An invalid stamp reads as the current time and gives a difference of 0, so it is stamped
  // afresh like a first start.
  if (GetSessionCount() != 1 && DateUtils::DifferenceInTimeFromNow_SEC(stamp) != 0) {
    // Integer division drops the part day: with 86400 seconds in a day, 200000 seconds give 2.
    SetCounter(AppConstants::DAYSSINCEAPPINSTALLED,
               DateUtils::DifferenceInTimeFromNow_SEC(stamp) / AppConstants::SECONDSINADAY);
    return;
  }
  DateUtils::SaveDateTime(stamp, DateTime::FromUnixSeconds(DateUtils::NowSeconds()));
  SetCounter(AppConstants::DAYSSINCEAPPINSTALLED, 0);
}

int32_t LocalStorage::GetDaysSinceInstalled() {
  return Store().GetInt(AppConstants::DAYSSINCEAPPINSTALLED, 0);
}

bool LocalStorage::HasEverRated() {
  return Store().GetInt(AppConstants::HAS_RATED_APP, 0) == AppConstants::BOOL_TRUE;
}

void LocalStorage::SetIsAppRated(bool isTrue) {
  SetCounter(AppConstants::HAS_RATED_APP,
             isTrue ? AppConstants::BOOL_TRUE : AppConstants::BOOL_FALSE);
}

bool LocalStorage::IsRateUsApplicable() {
  if (Store().GetInt(AppConstants::HAS_RATED_APP, 0) == AppConstants::BOOL_TRUE) return false;
  Debug::Log("session count : {} next session count : {}", GetSessionCount(),
             Store().GetInt(AppConstants::RATEUSCOUNTER, 0));
  return GetSessionCount() >= Store().GetInt(AppConstants::RATEUSCOUNTER, 2);
}

void LocalStorage::DeleteFolder(const std::string& path) {
  std::error_code error;
  // Looks at the path itself without following a link; following it would make a link to a
  // directory pass as a directory.
  std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  if (std::filesystem::is_symlink(status)) {
    // Not one the app made: neither it nor what it points to is deleted.
    Debug::LogWarning("{} is a symbolic link; nothing deleted", path);
    return;
  }
  if (!std::filesystem::is_directory(status)) {
    Debug::Log("Folder Not Found: {}", path);
    return;
  }
  // The error_code form reports a failure instead of throwing; entries removed before the failure
  // stay removed.
  std::filesystem::remove_all(path, error);
  if (error) Debug::LogWarning("could not delete all of {}: {}", path, error.message());
  Debug::Log("Deleting folder: {}", path);
}

void LocalStorage::IncreaseCounter(const std::string& key, int32_t val) {
  if (key.empty()) return;
  // Saturates at the ends of the 32-bit range instead of wrapping.
  int64_t sum = int64_t{Store().GetInt(key, 0)} + val;
  // The sum was formed in 64 bits, so 2147483647 plus 1 arrives as 2147483648 and is clamped to
  // 2147483647.
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  Store().SetInt(key, static_cast<int32_t>(sum));
  Store().Save();
}

void LocalStorage::SetCounter(const std::string& key, int32_t val) {
  if (key.empty()) return;
  Store().SetInt(key, val);
  Store().Save();
}
