#include "engagement/worker_pool.h"

#include "engine/core/compat.h"

WorkerPool::WorkerPool(size_t threads) : threadCount_(threads < 1 ? 1 : threads) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

std::shared_future<void> WorkerPool::Run(std::function<void()> job) {
  std::packaged_task<void()> task(std::move(job));
  std::shared_future<void> done = task.get_future().share();
  if constexpr (!compat::HAS_THREADS) {
    // Without threads (the browser build) a job runs at once, on the caller's thread.
    task();
    return done;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(task));
    // Threads start with the first jobs, so a pool that is never used costs nothing.
    if (workers_.size() < threadCount_ && workers_.size() < jobs_.size() + busy_) {
      workers_.emplace_back([this] { Work(); });
    }
  }
  wake_.notify_one();
  return done;
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and the queue has run out
    std::packaged_task<void()> task = std::move(jobs_.front());
    jobs_.pop_front();
    ++busy_;
    lock.unlock();
    task();
    lock.lock();
    --busy_;
    if (jobs_.empty() && busy_ == 0) idle_.notify_all();
  }
}
