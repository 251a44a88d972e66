#pragma once
// Bedtime: a span of the local day in which no video opens ("No videos from 20:00 to 07:00"),
// off by default. A span whose end is earlier than its start runs across midnight. A parent
// may grant GRANT_MINUTES more through the gate. Kept in the preferences store with the other
// settings. Lives on the persistent app object; the last one created is Instance. Main thread
// only.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <cstdint>
#include <string>

class Bedtime : public Component {
 public:
  static inline AppInstance<Bedtime> Instance;

  static constexpr int32_t GRANT_MINUTES = 15;
  static constexpr int32_t MINUTES_PER_DAY = 24 * 60;
  // The step by which the settings move a time.
  static constexpr int32_t STEP_MINUTES = 15;
  static constexpr int32_t DEFAULT_FROM = 20 * 60;
  static constexpr int32_t DEFAULT_TO = 7 * 60;

  static inline const char* const ON_KEY = "bedtime_on";
  // Minutes after local midnight.
  static inline const char* const FROM_KEY = "bedtime_from_minute";
  static inline const char* const TO_KEY = "bedtime_to_minute";
  // Bedtime's clock (seconds since the epoch) until which a grant lets videos play.
  static inline const char* const GRANTED_UNTIL_KEY = "bedtime_granted_until";
  // Seconds in one minute of bedtime's clock (60). A smaller value runs the clock faster from
  // the moment the program started, for tests and demonstrations: with
  // --set bedtime.minute_seconds=0.25 an hour of the evening passes in 15 s, and a grant of
  // 15 minutes lasts 3.75 s.
  static inline const char* const MINUTE_SECONDS_SETTING = "bedtime.minute_seconds";

  bool IsOn() const;
  void SetOn(bool on);
  int32_t FromMinute() const;
  int32_t ToMinute() const;
  // Both are taken modulo a day; a span that starts and ends at the same minute is empty.
  void SetSpan(int32_t fromMinute, int32_t toMinute);

  // Bedtime is on, the local time is inside the span, and no grant runs.
  bool IsBedtime() const;
  // GRANT_MINUTES of videos from now (after the parental gate).
  void Grant();
  bool IsGranted() const;

  // Bedtime's clock in seconds since the epoch: the wall clock, or the faster one of
  // MINUTE_SECONDS_SETTING.
  double Now() const;
  // The local time of day of Now(), in minutes after midnight.
  int32_t LocalMinute() const;

  // Whether `minute` (after local midnight) falls in [from, to), across midnight when to < from.
  static bool InSpan(int32_t minute, int32_t from, int32_t to);
  // "07:05" for 425.
  static std::string ClockText(int32_t minute);
  // "No videos from 20:00 to 07:00".
  static std::string SpanText(int32_t from, int32_t to);
  // The local time of day of a wall-clock time (seconds since the epoch), in minutes.
  static int32_t LocalMinuteOf(double unixSeconds);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  double MinuteSeconds() const;
  void TraceSetting() const;

  // Where the fast clock starts: the wall clock and the engine's real time at creation.
  double startWall_ = 0.0;
  double startReal_ = 0.0;
};
