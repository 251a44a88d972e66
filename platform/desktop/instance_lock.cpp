/*
 * Takes an exclusive flock on a file in the data dir and keeps its descriptor, since closing it
 * lets the lock go.
 */
#include "platform/desktop/instance_lock.h"

#include "platform/desktop/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Result InstanceLock::Acquire(const std::string& dataDir, std::string& error) {
  std::string path = (std::filesystem::path(dataDir) / FILE_NAME).string();
  // Never through a link at its name: a dangling one would create its target elsewhere.
  int fd = AtomicFile::OpenPrivate(path, O_RDWR | O_CREAT);
  if (fd < 0) {
    error = "cannot open " + path + ": " +
            (errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno));
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may overwrite errno.
    int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK) return Result::HeldElsewhere;
    error = "cannot lock " + path + ": " + std::strerror(reason);
    return Result::Failed;
  }
  // An earlier lock is given up only once the new one is held, so a failed Acquire leaves it in
  // place.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::Acquired;
}
