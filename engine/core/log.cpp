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

void WriteLine(std::string_view level, std::string_view line) {
  // One fprintf per line so that lines from several threads never interleave.
  std::fprintf(stderr, "rhymebox %.*s: %.*s\n", static_cast<int>(level.size()), level.data(),
               static_cast<int>(line.size()), line.data());
}

}  // namespace Debug
