#include "platform/desktop/file_hasher.h"

#include "engine/core/jobs.h"
#include "platform/desktop/sha256.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// A job is queued once this much more is written (and at the end).
constexpr int64_t WAKE_STEP = 1 << 20;
// Bytes read back at a time: small enough to stay in the CPU's cache while they are hashed.
constexpr size_t READ_SIZE = 256 << 10;

}  // namespace

// What the hasher and its jobs share. The digest and the buffer belong to whoever hashes: the
// one running job, or Finish once none runs and none may start.
struct FileHasher::State {
  ~State() {
    if (fd >= 0) ::close(fd);
  }

  // Reads back and hashes the bytes from `from` to `to`; `reached` says how far it got.
  // False with `failure` set when the file could not be read.
  bool Hash(int64_t from, int64_t to, int64_t& reached, std::string& failure) {
    reached = from;
    while (reached < to && !stopping.load(std::memory_order_relaxed)) {
      size_t want = static_cast<size_t>(std::min<int64_t>(to - reached, READ_SIZE));
      ssize_t n = ::pread(fd, buffer.data(), want, static_cast<off_t>(reached));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure = n < 0 ? std::string("cannot read the file back: ") + std::strerror(errno)
                        : "the file is not as long as it was written";
        return false;
      }
      digest.Update(buffer.data(), static_cast<size_t>(n));
      reached += n;
    }
    return true;
  }

  // A job on the pool: hashes until it has caught up with the writer.
  void Work() {
    std::unique_lock lock(mutex);
    queued = false;
    if (finishing || stopping.load(std::memory_order_relaxed) || !error.empty()) {
      settled.notify_all();
      return;
    }
    running = true;
    while (hashed < written && error.empty() && !stopping.load(std::memory_order_relaxed)) {
      const int64_t from = hashed;
      const int64_t to = written;
      lock.unlock();
      int64_t reached = from;
      std::string failure;
      bool ok = Hash(from, to, reached, failure);
      lock.lock();
      hashed = reached;
      if (!ok) error = failure;
    }
    running = false;
    settled.notify_all();
  }

  int fd = -1;
  Sha256 digest;
  std::vector<char> buffer = std::vector<char>(READ_SIZE);
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable settled;
  // Guarded by mutex.
  int64_t written = 0;
  int64_t hashed = 0;
  bool queued = false;
  bool running = false;
  bool finishing = false;
  std::string error;
};

FileHasher::FileHasher(int fd, int64_t written, JobPool& jobs)
    : state_(std::make_shared<State>()), jobs_(jobs), told_(written) {
  state_->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (state_->fd < 0) {
    state_->error = std::string("cannot read the file back: ") + std::strerror(errno);
    return;
  }
  // Kept bytes of a resumed file are hashed at once, while the rest arrives.
  if (written > 0) Queue(written);
}

FileHasher::~FileHasher() {
  state_->stopping.store(true, std::memory_order_relaxed);
}

void FileHasher::Advance(int64_t written) {
  if (written - told_ < WAKE_STEP) return;
  told_ = written;
  Queue(written);
}

void FileHasher::Queue(int64_t written) {
  bool start = false;
  {
    std::lock_guard lock(state_->mutex);
    state_->written = written;
    start = !state_->queued && !state_->running && state_->error.empty();
    if (start) state_->queued = true;
  }
  if (start) jobs_.Run([state = state_] { state->Work(); });
}

std::string FileHasher::Finish(int64_t size, std::string& error) {
  State& state = *state_;
  std::unique_lock lock(state.mutex);
  state.written = size;
  state.finishing = true;
  // A queued job will find nothing to do; only a running one is waited for.
  state.settled.wait(lock, [&] { return !state.running; });
  if (state.error.empty() && state.hashed < size) {
    int64_t reached = state.hashed;
    std::string failure;
    if (!state.Hash(state.hashed, size, reached, failure)) state.error = failure;
    state.hashed = reached;
  }
  if (state.error.empty() && state.hashed != size)
    state.error = "the file is not as long as it was written";
  if (!state.error.empty()) {
    error = state.error;
    return "";
  }
  return state.digest.HexDigest();
}
