#pragma once
// Reads the WebVTT lyrics file that the content host serves beside a video. The file comes
// from outside: it is read only up to MAX_BYTES, at most MAX_CUES cues are kept, every line is
// checked to be UTF-8 and shortened to MAX_LINE_BYTES, and a file that cannot be used is
// refused with the reason (and the line it was found on). Cue settings, identifiers, NOTE,
// STYLE and REGION blocks are skipped; markup such as <i> or <v Singer> is dropped from the
// words and the character references &amp; &lt; &gt; &nbsp; &lrm; &rlm; are decoded. A cue's
// first line is the sung line, a second its words in Latin letters; further lines are
// dropped.

#include "playback/lyrics.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace WebVtt {

inline constexpr size_t MAX_BYTES = 256 * 1024;
inline constexpr size_t MAX_CUES = 2000;
inline constexpr size_t MAX_LINE_BYTES = 300;

// Parses a whole file's text. False with the reason in `error` when it is not WebVTT, is too
// large, holds a malformed time or is not UTF-8; a file with no cue is refused too.
bool Parse(std::string_view text, Lyrics& lyrics, std::string& error);
// Reads `path` (refusing it unread when larger than MAX_BYTES) and parses it.
bool Load(const std::string& path, Lyrics& lyrics, std::string& error);

}  // namespace WebVtt
