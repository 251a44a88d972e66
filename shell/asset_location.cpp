#include "shell/asset_location.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HoldsManifest(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / AssetLocation::MANIFEST, ec);
}

}  // namespace

std::string AssetLocation::Find(const std::string& requested, const std::string& programDir,
                                const std::string& sourceDir) {
  std::error_code ec;
  if (!requested.empty()) return fs::is_directory(requested, ec) ? requested : "";
  if (programDir.empty()) return "";
  fs::path program = fs::path(programDir);
  if (!program.has_filename()) program = program.parent_path();  // "prefix/bin/"
  fs::path installed = program.parent_path() / "share" / "rhymebox";
  if (HoldsManifest(installed)) return installed.lexically_normal().string();
  // Only a build folder may reach into the sources: an installed program that lost its assets
  // must not quietly run on a source tree that happens to be on the same machine.
  if (!sourceDir.empty() && fs::is_regular_file(program / "CMakeCache.txt", ec)) {
    fs::path source = fs::path(sourceDir) / "assets";
    if (HoldsManifest(source)) return source.string();
  }
  return "";
}

std::string AssetLocation::ProgramDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return self.parent_path().string();
}
