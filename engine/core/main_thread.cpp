#include "engine/core/main_thread.h"

#include <mutex>
#include <vector>

namespace MainThread {
namespace {
std::mutex mutex;
std::vector<std::function<void()>> queue;
}  // namespace

void Post(std::function<void()> work) {
  std::lock_guard lock(mutex);
  queue.push_back(std::move(work));
}

void Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    batch.swap(queue);
  }
  for (auto& work : batch) work();
}

void Clear() {
  std::lock_guard lock(mutex);
  queue.clear();
}

}  // namespace MainThread
