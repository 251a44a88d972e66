#pragma once
// The one way the app runs work off the frame: a small pool of worker threads per running
// app (picture decodes, analytics hand-overs and the like). Threads start with the first jobs,
// so a pool that is never used costs nothing; the pool's end lets every queued job finish and
// then joins its workers, so nothing a job uses may die before the app. Where threads cannot
// be started (the browser build, one thread) a job runs on the browser's event loop instead:
// it is queued and run by the next frame, on the main thread.
//
// A job that must come back to the main thread posts its completion through a weak handle
// (LiveHandle::Post, WeakRef::Post): RunThen does both.

#include "engine/core/liveness.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class JobPool {
 public:
  explicit JobPool(size_t threads);
  ~JobPool();
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  // Queues `job`; the future is ready once it has run. Thread-safe.
  std::shared_future<void> Run(std::function<void()> job);
  // Blocks until every job queued so far has run (without threads: runs them now).
  void WaitIdle();

 private:
  void Work();
  // Without threads: runs the jobs queued so far, on the calling (main) thread.
  void RunQueued();

  size_t threadCount_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::packaged_task<void()>> jobs_;
  size_t busy_ = 0;
  bool stopping_ = false;
  Liveness lifetime_;
};

namespace Jobs {

// Worker threads of the running app's pool.
inline constexpr size_t THREADS = 5;

// The running app's pool, made on first use.
JobPool& Pool();
// The same pool, held: for work that may outlast the app's end (a download's file work). The
// pool ends with its last holder, which must not be one of its own jobs.
std::shared_ptr<JobPool> Shared();
// Queues `job` on it; the future is ready once it has run. Thread-safe.
std::shared_future<void> Run(std::function<void()> job);
// Runs `job` off the frame, then `done` on the main thread, unless `owner` is gone by then.
void RunThen(std::function<void()> job, LiveHandle owner, std::function<void()> done);

}  // namespace Jobs
