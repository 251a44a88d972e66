#pragma once
// The diagnostic logger. Debug lines are for developers and can be switched off for the
// whole run; warnings and errors always reach stderr.

#include <fmt/format.h>

#include <string_view>

namespace Debug {

// Whether debug lines are written. On at start; the start-up bootstrap switches it off.
bool IsEnabled();
void SetEnabled(bool enabled);
// Keeps debug lines on even when something switches the logger off (--debug-log).
void ForceEnabled(bool forced);

void WriteLine(std::string_view level, std::string_view line);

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
