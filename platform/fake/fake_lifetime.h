#pragma once
// Lets a fake hand a delayed answer to the main-thread queue without outliving itself: work
// posted through it is dropped when the fake is gone before the queue drains.

#include <functional>
#include <memory>

#include "engine/core/main_thread.h"

class FakeLifetime {
 public:
  FakeLifetime() = default;
  FakeLifetime(const FakeLifetime&) = delete;
  FakeLifetime& operator=(const FakeLifetime&) = delete;

  void Post(std::function<void()> work) const {
    std::weak_ptr<int> alive = token;
    MainThread::Post([alive, work = std::move(work)] {
      if (alive.lock()) work();
    });
  }

 private:
  std::shared_ptr<int> token = std::make_shared<int>(0);
};
