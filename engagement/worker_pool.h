#pragma once
// A few worker threads that run queued jobs off the main thread. The destructor lets every
// queued job finish, then joins the workers, so nothing a job uses may die before the pool.
// Where threads cannot be started (the browser build) each job runs at once, inside Run.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  explicit WorkerPool(size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues `job`; the future is ready once it has run. Thread-safe.
  std::shared_future<void> Run(std::function<void()> job);
  // Blocks until every job queued so far has run.
  void WaitIdle();

 private:
  void Work();

  size_t threadCount_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::packaged_task<void()>> jobs_;
  size_t busy_ = 0;
  bool stopping_ = false;
};
