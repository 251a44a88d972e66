#pragma once
// What the local video folder holds: the finished videos ("<name>/<name>.mp4") and the bytes
// they take. Partial downloads do not count. Main thread only (it reads the file system).

#include "platform/host.h"

#include <cstdint>
#include <string>

struct StoredVideos {
  int count = 0;
  uint64_t bytes = 0;

  // Scans `folder` (the local video folder); a missing folder holds nothing.
  static StoredVideos Measure(const std::string& folder);
  // The line parents read: "12 videos · 61 MB", "1 video · 4.2 MB", "40 videos · 1.2 GB", "No
  // videos on this device".
  std::string Describe() const;
  // The same with what the host says of its storage after it, in the current language: "12
  // videos · 61 MB · 10.7 GB free · may be cleared".
  std::string Describe(const StorageFigures& storage) const;
};
