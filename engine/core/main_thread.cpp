/*
 * Keeps a mutex-guarded queue of work for the main thread. Post and Wake end a sleeping
 * WaitForWork through the condition variable, or a wait elsewhere through the hook, and Drain runs
 * the batch.
 */
#include "engine/core/main_thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace MainThread {
namespace {
std::mutex mutex;
std::condition_variable posted;
std::vector<std::function<void()>> queue;
std::function<void()> wakeHook;
bool woken = false;  // by Wake since the last wait
}  // namespace

void Post(std::function<void()> work) {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
    // Copied here and called after unlocking, so a hook that posts cannot deadlock.
    wake = wakeHook;
  }
  posted.notify_one();
  if (wake) wake();
}

void Wake() {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex);
    woken = true;
    wake = wakeHook;
  }
  posted.notify_one();
  if (wake) wake();
}

int Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    // Work runs unlocked and may post; what it posts lands in the emptied queue.
    batch.swap(queue);
  }
  for (auto& work : batch) work();
  return static_cast<int>(batch.size());
}

void Clear() {
  std::lock_guard lock(mutex);
  queue.clear();
}

void WaitForWork(double seconds) {
  if (seconds <= 0.0) return;
  std::unique_lock lock(mutex);
  posted.wait_for(lock, std::chrono::duration<double>(seconds),
                  [] { return !queue.empty() || woken; });
  // One wait uses up the flag, even a Wake that came before the wait began.
  woken = false;
}

void SetWakeHook(std::function<void()> hook) {
  std::lock_guard lock(mutex);
  wakeHook = std::move(hook);
}

}  // namespace MainThread
