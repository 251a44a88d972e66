#pragma once
// The rules of the data dir, where the desktop program keeps everything it writes.
//
// The data dir must be the user's own and writable by no one else: a folder that another user
// owns, or that group or others may write to, could hold links or files planted to make the
// program overwrite, read or delete something elsewhere, so it is refused. A fresh one is
// created 0700 (with its missing parents), an existing one of the user's is made 0700.
// Below it, every folder the program uses is a real folder of the user: a symbolic link in
// its place is refused, and nothing is read, written or deleted through it.

#include <string>

namespace DataDir {

struct Prepared {
  // Absolute, without a trailing separator.
  std::string path;
  // Empty when the dir may be used; otherwise why not, in words for the user.
  std::string problem;
  // The dir could not be created at all (as opposed to refused).
  bool missing = false;
};

// Creates and checks the data dir `dir` (absolute or relative). When it may be used, it
// becomes the root below which CheckFolder walks.
Prepared Prepare(const std::string& dir);

// Makes sure `folder` is a real directory of the user, creating what is missing (0700) when
// `create` is set. Below the data dir, every part between it and `folder` is checked the
// same way, so a link anywhere in that chain is refused. False with the reason in `error`.
bool CheckFolder(const std::string& folder, bool create, std::string& error);

// The checked data dir, or "" before Prepare succeeded.
const std::string& Root();

}  // namespace DataDir
