/*
 * Runs queued jobs on worker threads, or on the main thread where threads cannot be had. Run puts
 * a packaged task in the queue under the mutex, Work takes tasks out in order and runs them
 * unlocked, and WaitIdle watches the queue and the busy count together. The Jobs functions forward
 * to one pool per app.
 */
#include "engine/core/jobs.h"

#include "engine/core/app_scope.h"
#include "engine/core/compat.h"
#include "engine/core/main_thread.h"

#include <memory>
#include <utility>

JobPool::JobPool(size_t threads) : threadCount_(threads < 1 ? 1 : threads) {}

JobPool::~JobPool() {
  if constexpr (!compat::HAS_THREADS) {
    RunQueued();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex: a worker that had just tested its wait condition could otherwise sleep
    // through the notify, and the join would never end.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

std::shared_future<void> JobPool::Run(std::function<void()> job) {
  std::packaged_task<void()> task(std::move(job));
  std::shared_future<void> done = task.get_future().share();
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(task));
    if constexpr (compat::HAS_THREADS) {
      // Threads start with the first jobs, so a pool that is never used costs nothing.
      if (workers_.size() < threadCount_ && workers_.size() < jobs_.size() + busy_) {
        // The new job is already counted in jobs_: with 2 workers, 1 of them busy, and 1 job
        // queued, 2 < 1 + 1 is false and the idle worker takes it.
        workers_.emplace_back([this] { Work(); });
      }
    }
  }
  if constexpr (compat::HAS_THREADS) {
    wake_.notify_one();
  } else {
    // The browser's event loop: the next frame runs what is queued by then.
    lifetime_.Post([this] { RunQueued(); });
  }
  return done;
}

void JobPool::WaitIdle() {
  if constexpr (!compat::HAS_THREADS) {
    RunQueued();
    return;
  }
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void JobPool::RunQueued() {
  std::deque<std::packaged_task<void()>> due;
  {
    std::lock_guard lock(mutex_);
    // Jobs run after the lock is released, so one may queue another, which then waits for the next
    // call.
    due.swap(jobs_);
  }
  for (std::packaged_task<void()>& task : due) task();
}

void JobPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and the queue has run out
    std::packaged_task<void()> task = std::move(jobs_.front());
    jobs_.pop_front();
    // Raised before unlocking, so that WaitIdle cannot find the queue empty and the count zero
    // while a job is in hand.
    ++busy_;
    lock.unlock();
    task();
    lock.lock();
    --busy_;
    if (jobs_.empty() && busy_ == 0) idle_.notify_all();
  }
}

namespace Jobs {
namespace {

AppLocal<std::shared_ptr<JobPool>> pool;

}  // namespace

JobPool& Pool() {
  return *Shared();
}

std::shared_ptr<JobPool> Shared() {
  std::shared_ptr<JobPool>& running = *pool;
  if (!running) running = std::make_shared<JobPool>(THREADS);
  return running;
}

std::shared_future<void> Run(std::function<void()> job) {
  return Pool().Run(std::move(job));
}

void RunThen(std::function<void()> job, LiveHandle owner, std::function<void()> done) {
  Run([job = std::move(job), owner = std::move(owner), done = std::move(done)]() mutable {
    job();
    owner.Post(std::move(done));
  });
}

}  // namespace Jobs
