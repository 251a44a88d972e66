/*
 * Turns WebVTT text into lyrics cues ordered by start time. Load reads a bounded part of a file
 * and passes it to Parse, which checks size, encoding and signature before it walks the blocks
 * between blank lines. A block's timing line goes through Timing, Timestamp and Digits, which move
 * one shared position along the line, and the two lines after it go through Words. The caller's
 * cues are cleared first and filled only on success, so a refused file leaves them empty.
 */
#include "playback/web_vtt.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace WebVtt {
namespace {

// Whole lines without their line ends (CR LF, LF or CR).
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF must count as one line end; otherwise a blank line would appear after every line and
    // split each cue from its words.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF.
bool IsUtf8(std::string_view s) {
  // The smallest code point allowed for each number of continuation bytes. C0 80 decodes to 0,
  // below 0x80, and is refused as overlong.
  static constexpr uint32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i++]);
    size_t more = c < 0x80           ? 0
                  : (c >> 5) == 0x6  ? 1
                  : (c >> 4) == 0xE  ? 2
                  : (c >> 3) == 0x1E ? 3
                                     : 4;
    if (more == 4 || s.size() - i < more) return false;
    // Keeps the lead byte's payload bits. For C3 A9, C3 & 0x3F is 3, and 3 << 6 joined with 0x29
    // gives U+00E9.
    uint32_t cp = c & (0x7F >> more);
    for (size_t k = 0; k < more; ++k) {
      auto next = static_cast<unsigned char>(s[i++]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < SMALLEST[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  }
  return true;
}

// Digits at `pos` (at least `min`, at most `max` of them); advances `pos`.
std::optional<int64_t> Digits(std::string_view s, size_t& pos, size_t min, size_t max) {
  size_t start = pos;
  int64_t value = 0;
  while (pos < s.size() && pos - start < max && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + (s[pos] - '0');
    ++pos;
  }
  // A digit left over after `max` fails the whole number, so "1234" is not read as 123 where three
  // digits are wanted.
  if (pos - start < min || (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')) return std::nullopt;
  return value;
}

// "[hh:]mm:ss.ttt" at `pos`, in milliseconds; advances `pos`.
std::optional<int64_t> Timestamp(std::string_view s, size_t& pos) {
  // Whether this field is hours or minutes is known only once a second colon is seen or not.
  // "01:02.500" has none and gives 62500. Six digits at most keep the result far inside 64 bits.
  auto first = Digits(s, pos, 2, 6);
  if (!first || pos >= s.size() || s[pos] != ':') return std::nullopt;
  ++pos;
  auto second = Digits(s, pos, 2, 2);
  if (!second || pos >= s.size()) return std::nullopt;
  int64_t hours = 0, minutes = *first, seconds = 0;
  if (s[pos] == ':') {
    ++pos;
    auto third = Digits(s, pos, 2, 2);
    if (!third) return std::nullopt;
    hours = *first;
    minutes = *second;
    seconds = *third;
  } else {
    if (*first > 59) return std::nullopt;
    seconds = *second;
  }
  if (pos >= s.size() || s[pos] != '.') return std::nullopt;
  ++pos;
  auto millis = Digits(s, pos, 3, 3);
  if (!millis || minutes > 59 || seconds > 59) return std::nullopt;
  return ((hours * 60 + minutes) * 60 + seconds) * 1000 + *millis;
}

void SkipSpaces(std::string_view s, size_t& pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

// "start --> end [settings]".
bool Timing(std::string_view line, int64_t& start, int64_t& end) {
  size_t pos = 0;
  SkipSpaces(line, pos);
  auto from = Timestamp(line, pos);
  SkipSpaces(line, pos);
  if (!from || line.substr(pos, 3) != "-->") return false;
  pos += 3;
  SkipSpaces(line, pos);
  auto to = Timestamp(line, pos);
  // The end time must stop at a blank or the line's end; settings after the blank are not looked
  // at.
  if (!to || (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')) return false;
  start = *from;
  end = *to;
  return true;
}

// The words of a payload line: markup dropped, character references decoded, blanks folded
// and trimmed, at most MAX_LINE_BYTES (cut at a character's start).
std::string Words(std::string_view line) {
  static constexpr std::pair<std::string_view, std::string_view> REFERENCES[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}, {"&lrm;", ""}, {"&rlm;", ""}};
  std::string out;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '<') {
      size_t close = line.find('>', i);
      // A tag that is never closed drops the rest of the line.
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    if (line[i] == '&') {
      bool decoded = false;
      // Decoded text is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<". An unlisted
      // reference stays as written.
      for (const auto& [name, text] : REFERENCES) {
        if (line.substr(i, name.size()) == name) {
          out += text;
          i += name.size();
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    char c = line[i] == '\t' ? ' ' : line[i];
    if (!(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
    ++i;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > MAX_LINE_BYTES) {
    // out[cut] is the first byte to go. If a three-byte character fills bytes 299 to 301, byte 300
    // is a continuation byte, so the cut moves back to 299 and the whole character is dropped.
    size_t cut = MAX_LINE_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

bool IsSignature(std::string_view line) {
  // A UTF-8 byte order mark may stand before the signature.
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  return line.substr(0, 6) == "WEBVTT" && (line.size() == 6 || line[6] == ' ' || line[6] == '\t');
}

}  // namespace

bool Parse(std::string_view text, Lyrics& lyrics, std::string& error) {
  lyrics.cues.clear();
  if (text.size() > MAX_BYTES) {
    error = "larger than " + std::to_string(MAX_BYTES / 1024) + " KiB";
    return false;
  }
  if (!IsUtf8(text)) {
    error = "not UTF-8 text";
    return false;
  }
  std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty() || !IsSignature(lines[0])) {
    error = "not a WebVTT file (its first line is not \"WEBVTT\")";
    return false;
  }
  size_t i = 1;
  // The header runs to the first blank line.
  while (i < lines.size() && !IsBlank(lines[i])) ++i;
  size_t badTimes = 0, firstBadLine = 0;
  std::vector<LyricsCue> cues;
  while (i < lines.size()) {
    while (i < lines.size() && IsBlank(lines[i])) ++i;
    if (i >= lines.size()) break;
    const size_t blockStart = i;
    size_t blockEnd = i;
    while (blockEnd < lines.size() && !IsBlank(lines[blockEnd])) ++blockEnd;
    i = blockEnd;
    // The timing line is the block's first, or its second after a cue identifier. NOTE,
    // STYLE and REGION blocks have none.
    size_t timing = blockStart;
    // A first line without an arrow is taken as the identifier, and the line after it must then
    // hold the arrow or the block is skipped.
    if (lines[timing].find("-->") == std::string_view::npos) ++timing;
    if (timing >= blockEnd || lines[timing].find("-->") == std::string_view::npos) continue;
    LyricsCue cue;
    if (!Timing(lines[timing], cue.startMs, cue.endMs) || cue.endMs <= cue.startMs) {
      // A bad time, or an end not after its start, loses only this cue. The first such line is
      // remembered, counted from 1, for the error given when no cue is left.
      if (badTimes++ == 0) firstBadLine = timing + 1;
      continue;
    }
    if (timing + 1 < blockEnd) cue.line = Words(lines[timing + 1]);
    if (timing + 2 < blockEnd) cue.latin = Words(lines[timing + 2]);
    // Dropped before the limit check, so cues without words do not count towards MAX_CUES.
    if (cue.line.empty() && cue.latin.empty()) continue;
    // One usable cue too many refuses the whole file; the list is not cut short.
    if (cues.size() == MAX_CUES) {
      error = "more than " + std::to_string(MAX_CUES) + " cues";
      return false;
    }
    cues.push_back(std::move(cue));
  }
  if (cues.empty()) {
    error = badTimes > 0 ? "no cue with a valid time (the first bad one is on line " +
                               std::to_string(firstBadLine) + ")"
                         : "no cue";
    return false;
  }
  // A stable sort keeps cues with the same start in file order.
  std::stable_sort(cues.begin(), cues.end(),
                   [](const LyricsCue& a, const LyricsCue& b) { return a.startMs < b.startMs; });
  lyrics.cues = std::move(cues);
  return true;
}

bool Load(const std::string& path, Lyrics& lyrics, std::string& error) {
  lyrics.cues.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  // One byte more than allowed tells a file at the limit from a larger one, unread.
  std::string text(MAX_BYTES + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  // A file shorter than the buffer sets the end and fail flags in a normal read, so only bad() is
  // tested and gcount() gives the real length.
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return Parse(text, lyrics, error);
}

}  // namespace WebVtt
