#pragma once
// Calendar date-times in UTC, stored in the preferences store as six int keys under a prefix
// (prefix + "year", "month", "day", "hour", "minute", "second").

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct DateTime {
  int32_t year = 1;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;

  // The date-time of a count of seconds since 1970-01-01 00:00:00 UTC.
  static DateTime FromUnixSeconds(int64_t seconds);
  // Seconds since the epoch, or nothing when the fields do not form a valid date-time.
  std::optional<int64_t> ToUnixSeconds() const;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

class DateUtils {
 public:
  static void SaveDateTime(const std::string& prefix, const DateTime& time);
  // The stored date-time, or the current UTC time when the stored fields are not valid.
  static DateTime GetDateTime(const std::string& prefix);
  // Whole seconds from the stored date-time to now, truncated toward zero.
  static int32_t DifferenceInTimeFromNow_SEC(const std::string& prefix);

  // The current UTC time in seconds since the epoch; tests replace it.
  static int64_t NowSeconds();
  static void SetNowSource(std::function<int64_t()> source);
};
