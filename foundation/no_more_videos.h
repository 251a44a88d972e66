#pragma once
// The one policy for the gates that end the videos for now: bedtime first, then the day's
// watch limit. Either closes the player (a video asked to open, or the playing one at its
// end) and lets a parent grant more time through the gate. Main thread only.

#include <optional>

namespace NoMoreVideos {

enum class Reason { Bedtime, WatchLimit };

// The gate that holds now, if any.
std::optional<Reason> Now();
// Traces the stop ("bedtime_reached" or "watch_limit_reached", with `at`: "play" for a video
// asked to open, "end" for the playing one ended) and keeps the day's count.
void Record(Reason reason, const char* at);
// The gate's grant of more time (after the parental gate).
void Grant(Reason reason);

}  // namespace NoMoreVideos
