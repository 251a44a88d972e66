/*
 * Decides whether videos are barred at the present local minute, from a switch, a span and a
 * temporary grant kept in the preferences. The rules all read time through Now, which follows
 * DateUtils or runs faster from the moment Awake recorded. The setters and Grant save at once and
 * then emit a trace event. Without a preferences store bedtime counts as off, and the writers do
 * nothing.
 */
#include "foundation/bedtime.h"

#include "foundation/texts.h"

#include "engine/core/time.h"
#include "engine/run/trace.h"
#include "foundation/date_utils.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/settings.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

Prefs* Store() {
  return Services().prefs;
}

// The remainder keeps the sign of the minute, so negatives need a day added: -15 becomes 1425,
// while 1440 becomes 0.
int32_t Wrap(int32_t minute) {
  int32_t wrapped = minute % Bedtime::MINUTES_PER_DAY;
  return wrapped < 0 ? wrapped + Bedtime::MINUTES_PER_DAY : wrapped;
}

}  // namespace

void Bedtime::Awake() {
  Instance = this;
  startWall_ = static_cast<double>(DateUtils::NowSeconds());
  startReal_ = Time::realtimeSinceStartup();
}

void Bedtime::OnDestroy() {
  // A newer component may already have taken Instance; destroying the older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

double Bedtime::MinuteSeconds() const {
  float seconds = Settings::Get().Float(MINUTE_SECONDS_SETTING, 60.0f);
  // Zero or a negative setting would break the division in Now, so it falls back to the normal
  // rate.
  return seconds > 0.0f ? seconds : 60.0;
}

double Bedtime::Now() const {
  double minute = MinuteSeconds();
  if (minute == 60.0) return static_cast<double>(DateUtils::NowSeconds());
  // With 0.25 seconds to the minute, 15 real seconds advance this clock by 15 * 60 / 0.25 = 3600
  // seconds.
  return startWall_ + (Time::realtimeSinceStartup() - startReal_) * 60.0 / minute;
}

int32_t Bedtime::LocalMinuteOf(double unixSeconds) {
  std::time_t t = static_cast<std::time_t>(std::floor(unixSeconds));
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_hour * 60 + local.tm_min;
}

int32_t Bedtime::LocalMinute() const {
  return LocalMinuteOf(Now());
}

bool Bedtime::InSpan(int32_t minute, int32_t from, int32_t to) {
  minute = Wrap(minute);
  from = Wrap(from);
  to = Wrap(to);
  if (from <= to) return minute >= from && minute < to;
  // Across midnight either side is enough: for 1200 to 420, minute 1380 passes the first test, 300
  // the second, and 720 neither.
  return minute >= from || minute < to;
}

std::string Bedtime::ClockText(int32_t minute) {
  minute = Wrap(minute);
  return fmt::format("{:02}:{:02}", minute / 60, minute % 60);
}

std::string Bedtime::SpanText(int32_t from, int32_t to) {
  return Texts::Format(Texts::Tr("No videos from {0} to {1}"), {ClockText(from), ClockText(to)});
}

bool Bedtime::IsOn() const {
  return Store() && Store()->GetInt(ON_KEY, 0) == 1;
}

int32_t Bedtime::FromMinute() const {
  // Wrapped on reading as well as on writing, so a stored number outside the day still gives a
  // valid minute.
  return Store() ? Wrap(Store()->GetInt(FROM_KEY, DEFAULT_FROM)) : DEFAULT_FROM;
}

int32_t Bedtime::ToMinute() const {
  return Store() ? Wrap(Store()->GetInt(TO_KEY, DEFAULT_TO)) : DEFAULT_TO;
}

void Bedtime::SetOn(bool on) {
  if (!Store()) return;
  Store()->SetInt(ON_KEY, on ? 1 : 0);
  Store()->Save();
  TraceSetting();
}

void Bedtime::SetSpan(int32_t fromMinute, int32_t toMinute) {
  if (!Store()) return;
  Store()->SetInt(FROM_KEY, Wrap(fromMinute));
  Store()->SetInt(TO_KEY, Wrap(toMinute));
  Store()->Save();
  TraceSetting();
}

void Bedtime::TraceSetting() const {
  Trace::Emit("bedtime_set",
              {{"on", IsOn()}, {"from", ClockText(FromMinute())}, {"to", ClockText(ToMinute())}});
}

bool Bedtime::IsGranted() const {
  if (!Store()) return false;
  std::string stored = Store()->GetString(GRANTED_UNTIL_KEY, "");
  if (stored.empty()) return false;
  char* end = nullptr;
  double until = std::strtod(stored.c_str(), &end);
  // Text with no leading number leaves `end` at the start; infinity and NaN are refused too, so
  // neither can act as a grant.
  if (end == stored.c_str() || !std::isfinite(until)) return false;
  // A fast clock starts again from the wall clock when the component is recreated, so a grant
  // stored by an earlier run can lie far ahead. More than 901 seconds left therefore counts as no
  // grant.
  double left = until - Now();
  // A clock moved back would stretch the grant: it never lasts longer than it was given.
  return left > 0.0 && left <= GRANT_MINUTES * 60.0 + 1.0;
}

bool Bedtime::IsBedtime() const {
  return IsOn() && InSpan(LocalMinute(), FromMinute(), ToMinute()) && !IsGranted();
}

void Bedtime::Grant() {
  if (!Store()) return;
  double until = Now() + GRANT_MINUTES * 60.0;
  Store()->SetString(GRANTED_UNTIL_KEY, fmt::format("{:.3f}", until));
  Store()->Save();
  Trace::Emit("bedtime_granted",
              {{"minutes", GRANT_MINUTES}, {"until", ClockText(LocalMinuteOf(until))}});
}
