#pragma once
// The daily watch-time limit a parent sets: off (the default), or a number of minutes of
// playing video per local day, plus any extra time granted today. Only time that a video
// actually plays is counted (the player reports it frame by frame). The day turns over at
// local midnight; a clock moved back to an earlier day keeps today's count, so changing the
// clock never grants more time. The counts of the six days before today are kept too, for the
// week at a glance. Kept in the preferences store with the other settings.
// Lives on the persistent app object; the last one created is Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <array>
#include <cstdint>
#include <vector>

class WatchLimit : public Component {
 public:
  static inline AppInstance<WatchLimit> Instance;

  // The limits a parent can choose, in minutes; 0 is off.
  static inline const std::vector<int32_t> CHOICES = {0, 15, 30, 45, 60};
  static constexpr int32_t GRANT_MINUTES = 15;

  static inline const char* const LIMIT_KEY = "watch_limit_minutes";
  static inline const char* const DAY_KEY = "watch_day";
  static inline const char* const WATCHED_KEY = "watch_seconds_today";
  // Seconds of extra time granted today.
  static inline const char* const GRANTED_KEY = "watch_granted_seconds_today";
  // Seconds in one minute of the limit (60). A smaller value makes a short limit for tests
  // and demonstrations (--set watch_limit.minute_seconds=0.2: a 15-minute limit of 3 s).
  static inline const char* const MINUTE_SECONDS_SETTING = "watch_limit.minute_seconds";
  // The week: today's count is WATCHED_KEY, the six days before it are kept under this prefix
  // and 1 (yesterday) to 6, in seconds.
  static constexpr int WEEK_DAYS = 7;
  static inline const char* const DAYS_AGO_KEY_PREFIX = "watch_seconds_days_ago_";

  // 0 (off) or one of CHOICES; another value is refused with a warning.
  void SetLimitMinutes(int32_t minutes);
  int32_t LimitMinutes() const;
  bool IsOn() const { return LimitMinutes() > 0; }

  // Adds seconds of video played (negative or absurd values are ignored).
  void AddPlayedSeconds(double seconds);
  // Seconds of video played today.
  double WatchedSeconds();
  // The limit is on and today's allowance (limit plus grants) is used up.
  bool IsReached();
  // Seconds left today; a large value when the limit is off.
  double RemainingSeconds();
  // Whole minutes of the limit left today, rounded up (0 once used up); for display.
  int32_t RemainingMinutes();
  // GRANT_MINUTES more for today, from now (after the parental gate).
  void Grant();

  // Seconds of video played on each of the last seven local days, oldest first and today
  // last; a day without use is 0. A clock moved back keeps counting on the latest day seen.
  std::array<double, WEEK_DAYS> WeekSeconds();
  // The local day (yyyymmdd) of the last value of WeekSeconds: today, or the later day that
  // was seen before the clock was moved back.
  int32_t WeekLastDay();
  // Seconds in one minute of the limit (60 unless shortened for a test).
  double MinuteSeconds() const;

  // Whole days from one local day (yyyymmdd) to another; 0 when either is not a date.
  static int32_t DaysBetween(int32_t fromDay, int32_t toDay);
  // The weekday of a local day (yyyymmdd) days after `day` (negative: before): 0 Sunday to
  // 6 Saturday.
  static int WeekdayOf(int32_t day, int32_t daysAfter = 0);

  // The local calendar day of a wall-clock time (seconds since the epoch): yyyymmdd.
  static int32_t LocalDay(int64_t unixSeconds);

  // Writes the count to disk now (it is also written every half minute of play).
  void Save();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // Starts a new count when the local day is later than the stored one.
  void RollDay();
  // Moves the kept days back by `days` as a new day starts: today's count becomes
  // yesterday's, and days without use become zero.
  void ShiftWeek(int32_t days);
  double GrantedSeconds() const;

  // The stored day (yyyymmdd) and its count, mirrored from the store.
  int32_t day_ = 0;
  double watched_ = 0.0;
  double unsaved_ = 0.0;
};
