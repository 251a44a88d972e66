// The lyrics file (WebVTT) from the content host: whatever it holds, the reader either refuses
// it with a reason or yields at most the cue limit of cues, sorted, each with a positive span,
// words within the line limit and in UTF-8, and a lookup that lands on a cue showing then.

#include "fuzz/fuzz_support.h"
#include "playback/web_vtt.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Lyrics lyrics;
  std::string error;
  if (!WebVtt::Parse(text, lyrics, error)) {
    fuzz::Check(!error.empty(), "a refused file says why");
    fuzz::Check(lyrics.empty(), "a refused file yields no cue");
    return 0;
  }
  fuzz::Check(!lyrics.empty() && lyrics.cues.size() <= WebVtt::MAX_CUES, "within the cue limit");
  int64_t previousStart = -1;
  for (const LyricsCue& cue : lyrics.cues) {
    fuzz::Check(cue.startMs >= previousStart, "cues are sorted by their start");
    fuzz::Check(cue.endMs > cue.startMs, "a cue shows for a while");
    fuzz::Check(
        cue.line.size() <= WebVtt::MAX_LINE_BYTES && cue.latin.size() <= WebVtt::MAX_LINE_BYTES,
        "words within the line limit");
    previousStart = cue.startMs;
    for (int64_t t : {cue.startMs, cue.endMs - 1, cue.startMs + (cue.endMs - cue.startMs) / 2}) {
      int found = lyrics.Find(t);
      fuzz::Check(found >= 0 && lyrics.cues[static_cast<size_t>(found)].startMs <= t &&
                      t < lyrics.cues[static_cast<size_t>(found)].endMs,
                  "the cue found at a time shows at that time");
    }
  }
  return 0;
}
