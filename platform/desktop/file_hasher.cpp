#include "platform/desktop/file_hasher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The writer wakes the thread once this much more is written (and at the end).
constexpr int64_t WAKE_STEP = 1 << 20;
// Bytes read back at a time: small enough to stay in the CPU's cache while they are hashed.
constexpr size_t READ_SIZE = 256 << 10;

}  // namespace

FileHasher::FileHasher(int fd, int64_t written)
    : fd_(fcntl(fd, F_DUPFD_CLOEXEC, 0)), written_(written), told_(written) {
  if (fd_ < 0) {
    error_ = std::string("cannot read the file back: ") + std::strerror(errno);
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

FileHasher::~FileHasher() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  if (fd_ >= 0) close(fd_);
}

void FileHasher::Advance(int64_t written) {
  if (written - told_ < WAKE_STEP) return;
  told_ = written;
  bool idle = false;
  {
    std::lock_guard lock(mutex_);
    written_ = written;
    idle = idle_;
  }
  if (idle) wake_.notify_one();
}

std::string FileHasher::Finish(int64_t size, std::string& error) {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      written_ = size;
      finishing_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  if (error_.empty() && hashed_ != size) error_ = "the file is not as long as it was written";
  if (!error_.empty()) {
    error = error_;
    return "";
  }
  return hash_.HexDigest();
}

void FileHasher::Run() {
  std::vector<char> buffer(READ_SIZE);
  int64_t hashed = 0;
  for (;;) {
    int64_t target = 0;
    {
      std::unique_lock lock(mutex_);
      hashed_ = hashed;
      idle_ = true;
      wake_.wait(lock, [&] { return stopping_ || finishing_ || written_ > hashed; });
      idle_ = false;
      if (stopping_ || (finishing_ && written_ <= hashed)) return;
      target = written_;
    }
    while (hashed < target) {
      size_t want = static_cast<size_t>(std::min<int64_t>(target - hashed, READ_SIZE));
      ssize_t n = pread(fd_, buffer.data(), want, static_cast<off_t>(hashed));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        std::lock_guard lock(mutex_);
        error_ = n < 0 ? std::string("cannot read the file back: ") + std::strerror(errno)
                       : "the file is not as long as it was written";
        hashed_ = hashed;
        return;
      }
      hash_.Update(buffer.data(), static_cast<size_t>(n));
      hashed += n;
    }
  }
}
