#pragma once
// The diagnostic logger. Debug lines are for developers and can be switched off for the
// whole run; warnings and errors always reach stderr. A line is one line: control characters
// in it (from names, links or text that came from outside) are written as escapes, so that
// nothing can end a line early, fake another one or send a terminal escape sequence.

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Debug {

// Whether debug lines are written. On at start; the start-up bootstrap switches it off.
bool IsEnabled();
void SetEnabled(bool enabled);
// Keeps debug lines on even when something switches the logger off (--debug-log).
void ForceEnabled(bool forced);

void WriteLine(std::string_view level, std::string_view line);
// `line` with each control character (below 0x20, and 0x7f) as "\n", "\t", "\r" or
// "\xNN".
std::string Escaped(std::string_view line);

template <typename... Args>
void Log(fmt::format_string<Args...> format, Args&&... args) {
  if (IsEnabled()) WriteLine("debug", fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  WriteLine("warning", fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  WriteLine("error", fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace Debug
