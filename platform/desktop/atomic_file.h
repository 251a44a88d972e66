#pragma once
// Whole-file reads and crash-safe whole-file replacement for the small state files in the
// data dir (prefs, the remote-config cache).

#include <string>
#include <string_view>

namespace AtomicFile {

// Replaces the file at `path` with `contents` so that a crash or kill at any moment leaves
// either the old or the new contents, never a mix: the bytes go to "<path>.tmp" beside it,
// which is fsynced and renamed over `path`, and then the directory is fsynced so the rename
// itself survives a power cut. Returns false with the reason in `error`; the old file is
// untouched then.
bool Write(const std::string& path, std::string_view contents, std::string& error);

enum class ReadResult { Ok, Missing, Failed };
// Reads the whole file. Missing when it does not exist; Failed (reason in `error`) otherwise.
ReadResult Read(const std::string& path, std::string& contents, std::string& error);

}  // namespace AtomicFile
