#pragma once
// The timed words of one video: cues in order of their start, each a sung line in Devanagari
// with an optional second line of the same words in Latin letters. Times are milliseconds of
// the video's play time.

#include <cstdint>
#include <string>
#include <vector>

struct LyricsCue {
  int64_t startMs = 0;
  // After startMs: the cue shows while startMs <= t < endMs.
  int64_t endMs = 0;
  std::string line;
  // Empty when the cue has no second line.
  std::string latin;
};

struct Lyrics {
  // Sorted by startMs (ties keep their order in the file).
  std::vector<LyricsCue> cues;

  // The cue showing at `ms`, or -1 between cues. Where cues overlap, the one that started
  // last wins.
  int Find(int64_t ms) const;
  bool empty() const { return cues.empty(); }
};
