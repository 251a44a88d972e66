#pragma once
// Crash-safe writing of downloaded videos. A video is written to a partial file beside its
// final name, synced, and renamed into place only when complete, so that a crash or kill in
// the middle never leaves a truncated file under the final name (which would count as
// downloaded).

#include <cstdint>
#include <string>
#include <vector>

namespace VideoFile {

// Writes `bytes` to `partialPath`, fsyncs it, renames it to `path` and fsyncs the folder.
// On failure (reason in `error`) the partial file is removed and `path` is untouched.
bool WriteWhole(const std::string& path, const std::string& partialPath,
                const std::vector<uint8_t>& bytes, std::string& error);

// A finished video is at `path` (".../PlayLocalFolder/NAME/NAME.mp4"): a regular file, and
// neither it nor its two folders a symbolic link, which the app never makes.
bool IsStored(const std::string& path);

// Removes a partial file if there is one.
void RemovePartial(const std::string& partialPath);

}  // namespace VideoFile
