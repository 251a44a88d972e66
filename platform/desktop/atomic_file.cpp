/*
 * Replaces and reads whole files through plain POSIX calls. Write fills a temporary file, flushes
 * it, renames it over the target and then flushes the folder, and this order is what makes the
 * replacement crash-safe. Read checks the opened file's type and size before taking its bytes.
 * Both report failures as text built by Reason from errno.
 */
#include "platform/desktop/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Reads errno, so it has to come directly after the failed call. ELOOP gets its own words because
// O_NOFOLLOW reports a link at the name that way.
std::string Reason(const char* step, const std::string& path) {
  if (errno == ELOOP) return std::string(step) + " \"" + path + "\": it is a symbolic link";
  return std::string(step) + " \"" + path + "\": " + std::strerror(errno);
}

// One write may take only part of the data, so the loop goes on from where it stopped; a signal's
// interruption (EINTR) is retried, not reported.
bool WriteAll(int fd, std::string_view contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

int FsyncRetrying(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

namespace AtomicFile {

int OpenPrivate(const std::string& path, int flags) {
  // The mode matters only when O_CREAT makes a new file; an existing one keeps its permissions.
  return ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool Write(const std::string& path, std::string_view contents, std::string& error) {
  // Beside the target, because rename cannot move a file between file systems. mkostemp replaces
  // the X's in this string, so later messages and calls use the real name.
  std::string temp = path + ".tmp-XXXXXX";
  // mkostemp creates the file exclusively, 0600: an existing name, a link too, is never reused.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot create", temp);
    return false;
  }
  bool ok = WriteAll(fd, contents);
  if (!ok) error = Reason("cannot write", temp);
  // The bytes must be on disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  if (ok && FsyncRetrying(fd) != 0) {
    ok = false;
    error = Reason("cannot flush", temp);
  }
  // The file is closed in any case, but a close error is reported only when no earlier step
  // failed, so the first reason is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Reason("cannot close", temp);
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = Reason("cannot rename over", path);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }

  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path and lies in the current directory.
  if (dir.empty()) dir = ".";
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    error = Reason("cannot open directory", dir);
    return false;
  }
  ok = FsyncRetrying(dirFd) == 0;
  if (!ok) error = Reason("cannot flush directory", dir);
  ::close(dirFd);
  return ok;
}

ReadResult Read(const std::string& path, std::string& contents, std::string& error,
                size_t maxBytes) {
  contents.clear();
  // Non-blocking, so that a FIFO planted at the name cannot hang the reader.
  int fd = OpenPrivate(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = Reason("cannot open", path);
    return ReadResult::Failed;
  }
  struct stat info {};
  // Checks the open descriptor, not the path, so the file examined is the one read below even if
  // the name changes hands.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "cannot read \"" + path + "\": it is not a regular file";
    ::close(fd);
    return ReadResult::Failed;
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    error = "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    return ReadResult::Failed;
  }
  char buffer[16384];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = Reason("cannot read", path);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (got == 0) break;
    // The file can grow after the size check, so the limit is applied to the bytes read as well:
    // with a limit of 100, 90 held and 16 more arriving fail, and the caller gets no partial
    // contents.
    if (contents.size() + static_cast<size_t>(got) > maxBytes) {
      error = "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
      contents.clear();
      ::close(fd);
      return ReadResult::Failed;
    }
    contents.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return ReadResult::Ok;
}

}  // namespace AtomicFile
