#pragma once
// What every fuzz target shares: a scratch folder for targets that read files, and a check
// that stops the run with a message when a property does not hold (libFuzzer keeps the input).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace fuzz {

// A folder of this process (in /dev/shm when there is one, else the temp dir), made on first
// use and removed at a normal exit.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    // Memory-backed where there is such a folder: every input is written to a file.
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::is_directory("/dev/shm", ec)
                                       ? std::filesystem::path("/dev/shm")
                                       : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "rhymebox-fuzz-XXXXXX").string();
    std::filesystem::path made = ::mkdtemp(pattern.data());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return made;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A property that must hold for every input.
inline void Check(bool holds, const char* what) {
  if (holds) return;
  // On standard output: a fuzz run closes standard error to keep the log lines out.
  std::printf("fuzz: property failed: %s\n", what);
  std::fflush(stdout);
  std::abort();
}

// Whether `path` names something strictly inside `folder` (after "." and ".." are resolved).
inline bool StaysInside(const std::filesystem::path& folder, const std::filesystem::path& path) {
  std::filesystem::path base = folder.lexically_normal();
  std::filesystem::path target = path.lexically_normal();
  std::filesystem::path relative = target.lexically_relative(base);
  if (relative.empty() || relative == ".") return false;
  return *relative.begin() != "..";
}

// Debug lines off: a fuzz run calls the parsers millions of times.
inline void QuietLog() {
  Debug::SetEnabled(false);
}

}  // namespace fuzz
