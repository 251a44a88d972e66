/*
 * Counts seconds of video played against a daily limit, keeping the running count in memory and
 * mirroring it to the preferences store. Calls that add to or read the count go through RollDay
 * first, which on a later local day pushes the old count into the week's history and clears
 * today's count and grants. What is left is the limit plus grants minus the count. Without a store
 * the limit reads as off and nothing is counted.
 */
#include "foundation/watch_limit.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/date_utils.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <string>

namespace {

Prefs* Store() {
  return Services().prefs;
}

// Seconds of play between two writes of the count.
constexpr double SAVE_EVERY = 30.0;
// One report longer than this is no frame of play (a stalled clock, a bad caller).
constexpr double MAX_REPORT = 5.0;

std::optional<std::chrono::sys_days> DateOf(int32_t day) {
  using namespace std::chrono;
  // Splits yyyymmdd by its digits: 20240305 gives 2024, 3 and 5. The parameter hides the chrono
  // type `day`, hence the full name.
  year_month_day date{year(day / 10000), month(static_cast<unsigned>(day / 100 % 100)),
                      std::chrono::day(static_cast<unsigned>(day % 100))};
  if (day <= 0 || !date.ok()) return std::nullopt;
  return sys_days(date);
}

std::string DaysAgoKey(int days) {
  return WatchLimit::DAYS_AGO_KEY_PREFIX + std::to_string(days);
}

}  // namespace

void WatchLimit::Awake() {
  Instance = this;
  if (!Store()) return;
  day_ = Store()->GetInt(DAY_KEY, 0);
  // The maximum turns a negative or NaN stored count into 0.
  watched_ = std::max(0.0f, Store()->GetFloat(WATCHED_KEY, 0.0f));
}

void WatchLimit::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void WatchLimit::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void WatchLimit::OnApplicationQuit() {
  Save();
}

int32_t WatchLimit::LocalDay(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  // A later date is also a larger number, so RollDay can compare days as plain integers.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

double WatchLimit::MinuteSeconds() const {
  float seconds = Settings::Get().Float(MINUTE_SECONDS_SETTING, 60.0f);
  return seconds > 0.0f ? seconds : 60.0;
}

int32_t WatchLimit::LimitMinutes() const {
  if (!Store()) return 0;
  int32_t minutes = Store()->GetInt(LIMIT_KEY, 0);
  // A stored value outside CHOICES, such as 20, reads as off.
  return std::find(CHOICES.begin(), CHOICES.end(), minutes) != CHOICES.end() ? minutes : 0;
}

void WatchLimit::SetLimitMinutes(int32_t minutes) {
  if (std::find(CHOICES.begin(), CHOICES.end(), minutes) == CHOICES.end()) {
    Debug::LogWarning("watch limit: {} minutes is not one of the choices; unchanged", minutes);
    return;
  }
  if (!Store()) return;
  Store()->SetInt(LIMIT_KEY, minutes);
  Store()->Save();
  Trace::Emit("watch_limit_set", {{"minutes", minutes}});
}

int32_t WatchLimit::DaysBetween(int32_t fromDay, int32_t toDay) {
  auto from = DateOf(fromDay);
  auto to = DateOf(toDay);
  if (!from || !to) return 0;
  // Counts calendar days: 20240228 to 20240301 is 2, where subtracting the numbers would give 73.
  return static_cast<int32_t>((*to - *from).count());
}

int WatchLimit::WeekdayOf(int32_t day, int32_t daysAfter) {
  auto date = DateOf(day);
  if (!date) return 0;
  return static_cast<int>(std::chrono::weekday(*date + std::chrono::days(daysAfter)).c_encoding());
}

void WatchLimit::ShiftWeek(int32_t days) {
  std::array<double, WEEK_DAYS> before{};
  before[0] = watched_;
  // All old values are read before any is written, since the writes go to the same keys. With a
  // shift of 2, today's count lands under key 2, yesterday's under 3, and key 1 becomes 0.
  for (int i = 1; i < WEEK_DAYS; ++i) before[i] = Store()->GetFloat(DaysAgoKey(i), 0.0f);
  for (int i = 1; i < WEEK_DAYS; ++i) {
    int from = i - days;
    double value = from >= 0 ? before[from] : 0.0;
    Store()->SetFloat(DaysAgoKey(i), static_cast<float>(value));
  }
}

void WatchLimit::RollDay() {
  if (!Store()) return;
  int32_t today = LocalDay(DateUtils::NowSeconds());
  // An earlier day means the clock was moved back: today's count stands.
  if (today <= day_) return;
  // A first day, or a stored day that is no date: no earlier days to keep.
  int32_t gap = day_ > 0 ? DaysBetween(day_, today) : WEEK_DAYS;
  // Must run before watched_ is cleared, because ShiftWeek reads it. A shift of WEEK_DAYS leaves
  // no source day in range, so all six kept days become 0.
  ShiftWeek(gap > 0 ? std::min(gap, WEEK_DAYS) : WEEK_DAYS);
  day_ = today;
  watched_ = 0.0;
  Store()->SetInt(DAY_KEY, today);
  Store()->SetFloat(WATCHED_KEY, 0.0f);
  Store()->SetFloat(GRANTED_KEY, 0.0f);
  Store()->Save();
  unsaved_ = 0.0;
}

void WatchLimit::AddPlayedSeconds(double seconds) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(seconds > 0.0) || seconds > MAX_REPORT || !Store()) return;
  RollDay();
  // The sum is kept in a double: a float misses frames of 1/60 s once past an hour.
  watched_ += seconds;
  Store()->SetFloat(WATCHED_KEY, static_cast<float>(watched_));
  unsaved_ += seconds;
  if (unsaved_ >= SAVE_EVERY) Save();
}

double WatchLimit::WatchedSeconds() {
  RollDay();
  return watched_;
}

double WatchLimit::RemainingSeconds() {
  if (!IsOn()) return 1e9;
  // First: a new day also clears the grants.
  double watched = WatchedSeconds();
  double allowed = static_cast<double>(LimitMinutes()) * MinuteSeconds() + GrantedSeconds();
  return std::max(0.0, allowed - watched);
}

int32_t WatchLimit::RemainingMinutes() {
  // With 61 s left this gives 2. The cap keeps the cast in range when the limit is off.
  double minutes = std::ceil(RemainingSeconds() / MinuteSeconds());
  return static_cast<int32_t>(std::min(minutes, 1e6));
}

bool WatchLimit::IsReached() {
  return IsOn() && RemainingSeconds() <= 0.0;
}

void WatchLimit::Grant() {
  if (!Store()) return;
  RollDay();
  // Counted from now: a video that played on past the limit does not eat into the grant.
  double limit = static_cast<double>(LimitMinutes()) * MinuteSeconds();
  // With a 900 s limit, 1000 s watched and no grant, this gives 100 + 900 = 1000, leaving 900 s.
  // An unused earlier grant is kept and added to.
  double granted =
      std::max(GrantedSeconds(), WatchedSeconds() - limit) + GRANT_MINUTES * MinuteSeconds();
  Store()->SetFloat(GRANTED_KEY, static_cast<float>(granted));
  Store()->Save();
  Trace::Emit(
      "watch_time_granted",
      {{"minutes", GRANT_MINUTES}, {"granted_today_s", granted}, {"left_s", RemainingSeconds()}});
}

std::array<double, WatchLimit::WEEK_DAYS> WatchLimit::WeekSeconds() {
  RollDay();
  std::array<double, WEEK_DAYS> week{};
  week[WEEK_DAYS - 1] = watched_;
  for (int i = 1; i < WEEK_DAYS; ++i) {
    // Yesterday goes to index 5 and six days ago to index 0.
    if (Store()) week[WEEK_DAYS - 1 - i] = std::max(0.0f, Store()->GetFloat(DaysAgoKey(i), 0.0f));
  }
  return week;
}

int32_t WatchLimit::WeekLastDay() {
  RollDay();
  return day_ > 0 ? day_ : LocalDay(DateUtils::NowSeconds());
}

double WatchLimit::GrantedSeconds() const {
  // Does not roll the day itself; callers do so first, or yesterday's grant would count.
  return Store() ? std::max(0.0f, Store()->GetFloat(GRANTED_KEY, 0.0f)) : 0.0;
}

void WatchLimit::Save() {
  unsaved_ = 0.0;
  if (Store()) Store()->Save();
}
