/*
 * Writes diagnostic lines to stderr, escaping each one first. Two atomic flags, which threads may
 * read and set without a lock, decide whether debug lines are wanted; WriteLine does not look at
 * them, so callers must ask IsEnabled.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>

namespace Debug {
namespace {
std::atomic<bool> enabled{true};
std::atomic<bool> forced{false};
}  // namespace

bool IsEnabled() {
  return enabled || forced;
}
void SetEnabled(bool on) {
  enabled = on;
}
void ForceEnabled(bool on) {
  forced = on;
}

std::string Escaped(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fall under the 0x20 test.
  for (unsigned char c : line) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          static constexpr char HEX[] = "0123456789abcdef";
          out += "\\x";
          // High digit first: 0x1b gives 1, then b.
          out += HEX[c >> 4];
          out += HEX[c & 0xf];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

void WriteLine(std::string_view level, std::string_view line) {
  std::string text = Escaped(line);
  // One fprintf per line so that lines from several threads never interleave.
  std::fprintf(stderr, "rhymebox %.*s: %s\n", static_cast<int>(level.size()), level.data(),
               text.c_str());
}

}  // namespace Debug
