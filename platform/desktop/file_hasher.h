#pragma once
// The SHA-256 of a file that is being written, computed on a thread of its own a little behind
// the writer: the writer says how far the file is written, and the hasher reads those bytes back
// (from the page cache, where they have just been put) and hashes them. The writer's path costs
// one atomic store per piece and a wake-up per megabyte; the hashing overlaps the transfer.
//
// Threads: every operation is called by the one writer thread; the hashing thread is private.

#include "platform/desktop/sha256.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class FileHasher {
 public:
  // Hashes the file open as `fd` (readable; it is duplicated, so the caller may close its
  // own) from its first byte; `written` bytes of it are already in place.
  FileHasher(int fd, int64_t written);
  // Stops hashing and waits for the thread.
  ~FileHasher();
  FileHasher(const FileHasher&) = delete;
  FileHasher& operator=(const FileHasher&) = delete;

  // The first `written` bytes of the file are in place (never less than before).
  void Advance(int64_t written);
  // Waits until the first `size` bytes are hashed and returns their digest as 64 lower-case
  // hex digits, or "" with `error` set when the file could not be read back.
  std::string Finish(int64_t size, std::string& error);

 private:
  void Run();

  int fd_ = -1;
  Sha256 hash_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by mutex_.
  int64_t written_ = 0;
  bool finishing_ = false;
  bool stopping_ = false;
  bool idle_ = false;  // the thread waits for more bytes
  int64_t hashed_ = 0;
  std::string error_;
  // Writer only: the amount last told to a waiting thread.
  int64_t told_ = 0;
  std::thread thread_;
};
