#pragma once
// The counters and flags that drive the engagement rules: session count, days since
// install, rate-us. Every counter write is saved at once. Main thread only.

#include <cstdint>
#include <string>

class LocalStorage {
 public:
  // Adds 1 to the session counter and saves.
  static void UpdateSessionCount();
  static int32_t GetSessionCount();
  // Records the install moment on the first start, else recomputes the days since it.
  static void UpdateDaysSinceInstalled();
  static int32_t GetDaysSinceInstalled();
  static bool HasEverRated();
  static void SetIsAppRated(bool isTrue);
  // Not rated yet, and this start is at or past the rate-us session (2 unless stored).
  static bool IsRateUsApplicable();
  // Deletes a directory with everything in it.
  static void DeleteFolder(const std::string& path);

 private:
  static void IncreaseCounter(const std::string& key, int32_t val);
  static void SetCounter(const std::string& key, int32_t val);
};
