#pragma once
// One weak handle for everything that may outlive what it points at: a component held across
// frames (WeakRef), an SDK keeping a callback, a dialog's answer, work queued for the main
// thread. The owner holds a LifeToken and clears it when it goes; every handle shares the
// token and asks it. A completion from another thread comes back one way: posted through the
// main-thread queue and run there only while its owner still lives (LiveHandle::Post,
// Liveness::Post, WeakRef::Post).

#include "engine/core/main_thread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

// Shared by an owner and its handles. `alive` turns false once the owner is gone (for an
// object or a component: once its destroy is carried out, after OnDestroy); it may be read on
// any thread. `deleted` is the engine's own: true once the object has been freed.
struct LifeToken {
  std::atomic<bool> alive{true};
  bool deleted = false;
};

// A weak handle: tells whether its owner lives, and guards work on it.
class LiveHandle {
 public:
  LiveHandle() = default;
  explicit LiveHandle(std::shared_ptr<LifeToken> token) : token_(std::move(token)) {}

  bool Alive() const { return token_ && token_->alive.load(std::memory_order_acquire); }
  explicit operator bool() const { return Alive(); }

  // `fn` wrapped to do nothing once the owner is gone. Runs on whatever thread calls it.
  template <typename F>
  auto Guard(F fn) const {
    return [handle = *this, fn = std::move(fn)](auto&&... args) mutable {
      if (handle.Alive()) fn(std::forward<decltype(args)>(args)...);
    };
  }

  // Queues `work` for the main thread; dropped if the owner is gone before the queue drains.
  // Thread-safe.
  void Post(std::function<void()> work) const { MainThread::Post(Guard(std::move(work))); }

 private:
  std::shared_ptr<LifeToken> token_;
};

// The token of an owner that is not an engine object (a backend, an SDK adapter, a test
// double): alive while this member lives. Declare it after what guarded work uses.
class Liveness {
 public:
  Liveness() = default;
  Liveness(const Liveness&) = delete;
  Liveness& operator=(const Liveness&) = delete;
  ~Liveness() { token_->alive.store(false, std::memory_order_release); }

  LiveHandle Handle() const { return LiveHandle(token_); }
  template <typename F>
  auto Guard(F fn) const {
    return Handle().Guard(std::move(fn));
  }
  void Post(std::function<void()> work) const { Handle().Post(std::move(work)); }

 private:
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};
