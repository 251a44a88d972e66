#pragma once
// One program per data dir: an exclusive flock on "rhymebox.lock" in it, held for the life of
// this object (and let go by the kernel if the process dies). Other commands that only drop a
// file into the data dir do not take it.

#include <string>

class InstanceLock {
 public:
  enum class Result { Acquired, HeldElsewhere, Failed };

  static constexpr const char* FILE_NAME = "rhymebox.lock";

  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // Never waits. On Failed, `error` says why.
  Result Acquire(const std::string& dataDir, std::string& error);

 private:
  int fd_ = -1;
};
