/*
 * Finds the cue for a play time by a binary search on the starts and a walk back.
 */
#include "playback/lyrics.h"

#include <algorithm>

int Lyrics::Find(int64_t ms) const {
  auto after = std::upper_bound(cues.begin(), cues.end(), ms,
                                [](int64_t t, const LyricsCue& cue) { return t < cue.startMs; });
  // With cues 0-9000 and 2000-3000, time 5000 passes the ended second cue and finds the first.
  for (auto it = after; it != cues.begin();) {
    --it;
    if (ms < it->endMs) return static_cast<int>(it - cues.begin());
  }
  return -1;
}
