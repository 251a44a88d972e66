/*
 * Puts a downloaded video under its final name only once its bytes are synced, and tells whether a
 * finished one exists. WriteWhole() keeps to one order: write, sync, close, rename, sync the
 * folder. IsStored() judges by file type and folders, not by content.
 */
#include "foundation/video_file.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace VideoFile {
namespace {

// Call it straight after the failing call, before another one can overwrite errno.
std::string Reason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const uint8_t* data, size_t size, std::string& error) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("write");
      return false;
    }
    // A write may take fewer bytes than asked: after 4 of 10, the loop goes on at offset 4 with 6
    // left.
    done += static_cast<size_t>(n);
  }
  return true;
}

// A rename survives a power loss only once its folder is synced. Failure is ignored because the
// file is already in place.
void SyncFolder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteWhole(const std::string& path, const std::string& partialPath,
                const std::vector<uint8_t>& bytes, std::string& error) {
  // The user's alone, and never through a link at the partial file's name.
  int fd = open(partialPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = Reason("open");
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), error);
  if (ok && fsync(fd) != 0) {
    error = Reason("fsync");
    ok = false;
  }
  // Closes after a failure too, but keeps the first error.
  if (close(fd) != 0 && ok) {
    error = Reason("close");
    ok = false;
  }
  if (ok && rename(partialPath.c_str(), path.c_str()) != 0) {
    error = Reason("rename");
    ok = false;
  }
  if (!ok) {
    unlink(partialPath.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

bool IsStored(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path file(path);
  if (!fs::is_regular_file(fs::symlink_status(file, error))) return false;
  // Its own folder and the videos' folder: a link there is not ours and is not played.
  fs::path folder = file.parent_path();
  // Level 0 checks NAME and level 1 PlayLocalFolder; folders above them may be links.
  for (int level = 0; level < 2; ++level, folder = folder.parent_path()) {
    if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, error))) return false;
  }
  return true;
}

void RemovePartial(const std::string& partialPath) {
  std::error_code ignored;
  if (std::filesystem::remove(partialPath, ignored)) {
    Debug::Log("video: removed the partial file {}", partialPath);
  }
}

}  // namespace VideoFile
