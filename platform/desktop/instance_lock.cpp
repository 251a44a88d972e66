#include "platform/desktop/instance_lock.h"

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
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK) return Result::HeldElsewhere;
    error = "cannot lock " + path + ": " + std::strerror(reason);
    return Result::Failed;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::Acquired;
}
