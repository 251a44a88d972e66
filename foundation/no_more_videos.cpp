/*
 * Asks the bedtime and watch-limit components in a fixed order which one ends the videos, then
 * passes the trace and the grant to the one the reason names. A component that does not exist
 * counts as not holding, so without both Now returns nothing.
 */
#include "foundation/no_more_videos.h"

#include "engine/run/trace.h"
#include "foundation/bedtime.h"
#include "foundation/watch_limit.h"

namespace NoMoreVideos {

std::optional<Reason> Now() {
  if (Bedtime::Instance && Bedtime::Instance->IsBedtime()) return Reason::Bedtime;
  // When both hold, bedtime is reported; the limit shows only once bedtime no longer holds.
  if (WatchLimit::Instance && WatchLimit::Instance->IsReached()) return Reason::WatchLimit;
  return std::nullopt;
}

void Record(Reason reason, const char* at) {
  if (reason == Reason::Bedtime) {
    const Bedtime* bedtime = Bedtime::Instance;
    if (!bedtime) return;
    Trace::Emit("bedtime_reached", {{"at", at},
                                    {"time", Bedtime::ClockText(bedtime->LocalMinute())},
                                    {"from", Bedtime::ClockText(bedtime->FromMinute())},
                                    {"to", Bedtime::ClockText(bedtime->ToMinute())}});
    return;
  }
  WatchLimit* limit = WatchLimit::Instance;
  // Emitted with zeros even when the component is gone, whereas the bedtime branch then emits
  // nothing.
  Trace::Emit("watch_limit_reached", {{"at", at},
                                      {"watched_s", limit ? limit->WatchedSeconds() : 0.0},
                                      {"limit_min", limit ? limit->LimitMinutes() : 0}});
  if (limit) limit->Save();
}

void Grant(Reason reason) {
  if (reason == Reason::Bedtime) {
    if (Bedtime::Instance) Bedtime::Instance->Grant();
  } else if (WatchLimit::Instance) {
    WatchLimit::Instance->Grant();
  }
}

}  // namespace NoMoreVideos
