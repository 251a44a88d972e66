#pragma once
// Lets an owner hand work to something that may outlive it (an SDK keeping a callback, the
// main-thread queue holding a delayed answer): work wrapped or posted through it does nothing
// once the owner, and so this member, is gone. Guarded work runs on whatever thread calls it;
// posted work on the main thread.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/main_thread.h"

class Liveness {
 public:
  Liveness() = default;
  Liveness(const Liveness&) = delete;
  Liveness& operator=(const Liveness&) = delete;

  // `fn` wrapped to do nothing once this is destroyed.
  template <typename F>
  auto Guard(F fn) const {
    std::weak_ptr<int> alive = token_;
    return [alive, fn = std::move(fn)](auto&&... args) {
      if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
    };
  }

  // Queues `work` for the main thread; dropped if this is destroyed before the queue drains.
  void Post(std::function<void()> work) const { MainThread::Post(Guard(std::move(work))); }

 private:
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};
