#pragma once
// Where the program's assets folder is, for a program installed under a prefix or run from its
// build folder.

#include <string>

class AssetLocation {
 public:
  // The assets folder: `requested` (the --assets option) when given; else the installed one,
  // `programDir`/../share/rhymebox; else, for a program in its build folder (which holds
  // CMakeCache.txt), `sourceDir`/assets. "" when none of them holds an asset manifest, or when
  // `requested` names no folder.
  static std::string Find(const std::string& requested, const std::string& programDir,
                          const std::string& sourceDir);

  // The folder of the running program (/proc/self/exe), "" when it cannot be read.
  static std::string ProgramDir();

  // The manifest every assets folder holds.
  static constexpr const char* MANIFEST = "assets.json";
};
