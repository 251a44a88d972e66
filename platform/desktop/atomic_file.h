#pragma once
// Whole-file reads and crash-safe whole-file replacement for the small state files in the
// data dir (prefs, the remote-config cache). Nothing here follows a symbolic link at the
// file's own name, and every file written is the user's alone (0600).

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace AtomicFile {

// Replaces the file at `path` with `contents` so that a crash or kill at any moment leaves
// either the old or the new contents, never a mix: the bytes go to a new file of a unique
// name beside it ("<path>.tmp-XXXXXX", created exclusively, so a link planted there is never
// written through), which is fsynced and renamed over `path` (a link at `path` is replaced,
// not followed), and then the directory is fsynced so the rename itself survives a power
// cut. Returns false with the reason in `error`; the old file is untouched then.
bool Write(const std::string& path, std::string_view contents, std::string& error);

enum class ReadResult { Ok, Missing, Failed };
// Reads the whole file. Missing when it does not exist; Failed (reason in `error`) when it
// cannot be read, is a symbolic link or anything but a regular file, or holds more than
// `maxBytes` (then nothing of it is read).
ReadResult Read(const std::string& path, std::string& contents, std::string& error,
                size_t maxBytes = std::numeric_limits<size_t>::max());

// open(2) of a file in the data dir: never through a link at its name, never inherited by a
// spawned program, and created 0600. -1 with errno set on failure.
int OpenPrivate(const std::string& path, int flags);

}  // namespace AtomicFile
