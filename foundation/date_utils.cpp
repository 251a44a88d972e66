/*
 * Converts between Unix seconds and calendar fields, and stores a moment as six integers in the
 * preferences under a common prefix. Conversions apply no time zone, so the fields are UTC.
 * NowSeconds is the one source of the present time here, and replacing it also moves the fallback
 * in GetDateTime and the difference measured from it.
 */
#include "foundation/date_utils.h"

#include "engine/core/log.h"
#include "platform/platform.h"
#include "platform/prefs.h"

#include <chrono>
#include <limits>

namespace {

// A static inside the function is built on first use, so callers do not depend on the order in
// which files are initialised.
std::function<int64_t()>& NowSource() {
  static std::function<int64_t()> source;
  return source;
}

// These are the endings of the stored keys, in the same order as the value arrays below. Renaming
// one would lose what is already saved under it.
const char* const FIELDS[] = {"year", "month", "day", "hour", "minute", "second"};

}  // namespace

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  using namespace std::chrono;
  sys_seconds point{std::chrono::seconds(seconds)};
  // Rounding down rather than towards zero keeps the time of day positive before 1970: -1 gives 31
  // December 1969, 23:59:59.
  sys_days day = floor<days>(point);
  year_month_day ymd{day};
  hh_mm_ss<std::chrono::seconds> clock{point - day};
  return {
      static_cast<int32_t>(int(ymd.year())),         static_cast<int32_t>(unsigned(ymd.month())),
      static_cast<int32_t>(unsigned(ymd.day())),     static_cast<int32_t>(clock.hours().count()),
      static_cast<int32_t>(clock.minutes().count()), static_cast<int32_t>(clock.seconds().count())};
}

std::optional<int64_t> DateTime::ToUnixSeconds() const {
  using namespace std::chrono;
  // The ranges are checked before the casts to unsigned, where a negative month or day would turn
  // into a large number.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                     std::chrono::day(static_cast<unsigned>(day))};
  // Catches days that pass the range check but are not in that month, such as 30 February.
  if (!ymd.ok()) return std::nullopt;
  int64_t days = sys_days(ymd).time_since_epoch().count();
  // 2 January 1970, 01:00:00 gives 1 * 86400 + 3600 = 90000.
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

int64_t DateUtils::NowSeconds() {
  if (NowSource()) return NowSource()();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void DateUtils::SetNowSource(std::function<int64_t()> source) {
  NowSource() = std::move(source);
}

void DateUtils::SaveDateTime(const std::string& prefix, const DateTime& time) {
  Prefs& prefs = *Services().prefs;
  const int32_t values[] = {time.year, time.month, time.day, time.hour, time.minute, time.second};
  for (int i = 0; i < 6; ++i) prefs.SetInt(prefix + FIELDS[i], values[i]);
  prefs.Save();
}

DateTime DateUtils::GetDateTime(const std::string& prefix) {
  const Prefs& prefs = *Services().prefs;
  int32_t v[6];
  // An absent field reads as 0, and month 0 or day 0 is refused by ToUnixSeconds, so a prefix
  // never saved yields the present time.
  for (int i = 0; i < 6; ++i) v[i] = prefs.GetInt(prefix + FIELDS[i], 0);
  Debug::Log("{}:{}:{}:{}:{}:{}", v[0], v[1], v[2], v[3], v[4], v[5]);
  DateTime stored{v[0], v[1], v[2], v[3], v[4], v[5]};
  if (!stored.ToUnixSeconds()) {
    Debug::Log("the stored fields do not describe a representable date-time mess");
    return DateTime::FromUnixSeconds(NowSeconds());
  }
  return stored;
}

int32_t DateUtils::DifferenceInTimeFromNow_SEC(const std::string& prefix) {
  // GetDateTime returns either fields that passed this same conversion or the present time, which
  // is why the result is dereferenced unchecked. With nothing stored the difference is therefore
  // about 0.
  int64_t then = *GetDateTime(prefix).ToUnixSeconds();
  int64_t difference = NowSeconds() - then;
  // A clock far off the stored moment must not wrap around.
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // From 1 January 1900 to 1 January 1970 is 2208988800 seconds, which is returned as 2147483647.
  return static_cast<int32_t>(difference < lo ? lo : (difference > hi ? hi : difference));
}
