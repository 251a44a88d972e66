#pragma once
// The SHA-256 of a file that is being written, computed a little behind the writer by jobs on
// the app's job pool: the writer says how far the file is written, and a job reads those bytes
// back (from the page cache, where they have just been put) and hashes them, until it has
// caught up; the next megabyte written queues the next job. The writer's path costs one atomic
// store per piece and a queued job per megabyte at most; the hashing overlaps the transfer.
//
// Threads: every operation is called by the one writer thread (any thread, one at a time);
// the jobs share the hashing state, never the hasher, so a hasher may go while one is queued.

#include <cstdint>
#include <memory>
#include <string>

class JobPool;

class FileHasher {
 public:
  // Hashes the file open as `fd` (readable; it is duplicated, so the caller may close its
  // own) from its first byte, on `jobs`, which must outlive the hasher; `written` bytes of it
  // are already in place.
  FileHasher(int fd, int64_t written, JobPool& jobs);
  // Stops hashing: a running job ends after the piece it reads, a queued one does nothing.
  ~FileHasher();
  FileHasher(const FileHasher&) = delete;
  FileHasher& operator=(const FileHasher&) = delete;

  // The first `written` bytes of the file are in place (never less than before).
  void Advance(int64_t written);
  // Waits for a running job, hashes what is left up to `size` on the calling thread and
  // returns the digest of the first `size` bytes as 64 lower-case hex digits, or "" with
  // `error` set when the file could not be read back.
  std::string Finish(int64_t size, std::string& error);

 private:
  struct State;
  // Queues a job unless one is queued or running.
  void Queue(int64_t written);

  std::shared_ptr<State> state_;
  JobPool& jobs_;
  // Writer only: the amount last handed to the jobs.
  int64_t told_ = 0;
};
