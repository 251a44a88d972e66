#pragma once
// Step-wise routines: C++20 coroutines run by the frame. A routine is owned by the component
// that starts it (Component::StartRoutine) and runs on the main thread.
//
//   Routine Blink(Image* image) {            // parameters by value
//     for (;;) {
//       image->enabled = !image->enabled;
//       co_await WaitForSeconds(0.5);
//     }
//   }
//
// Rules: take parameters by value and capture nothing by reference into a suspended frame.
// With g++ 12 a capturing lambda written inside a co_await expression is destroyed twice:
// bind it to a named local first (auto ready = [...] { ... }; co_await WaitUntil(ready);).

#include "engine/core/compat.h"

#include <cstdint>
#include <functional>
#include <memory>

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, ScaledTime, RealTime, Frame, FixedStep, Until, Child };
  Kind kind = Kind::None;
  double until = 0.0;
  uint64_t count = 0;
  std::function<bool()> predicate;

  bool Ready() const;
};

class Routine {
 public:
  struct promise_type {
    promise_type() = default;
    ~promise_type() {
      if (child) child.destroy();
    }
    Routine get_return_object() {
      return Routine(compat::coroutine_handle<promise_type>::from_promise(*this));
    }
    compat::suspend_always initial_suspend() noexcept { return {}; }
    compat::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    RoutineWait wait;
    // A nested routine this one waits for; owned by this frame.
    compat::coroutine_handle<promise_type> child;
    compat::coroutine_handle<promise_type> parent;
  };
  using Handle = compat::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release();

  // Runs the routine up to its first suspension (StartRoutine does this).
  void Begin();
  // Resumes the innermost nested routine if what it waits for has come. Returns true once the
  // whole routine has finished.
  bool Tick();
  // What the innermost nested routine waits for; null once the routine has finished.
  const RoutineWait* Waiting() const;

  // co_await another routine: it starts at once and the caller goes on when it has finished.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  Handle handle_;
};

// The awaitables. Each suspends for at least one frame.
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;  // scaled time
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;  // real time, ignores the time scale
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the routine step of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first routine step after the next fixed step.
struct WaitFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first routine step in which `predicate` is true (checked once per frame).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes once a request (anything with IsDone(), such as a WebRequest) is done.
template <typename Request>
WaitUntil WaitForRequest(std::shared_ptr<Request> request) {
  return WaitUntil([request] { return request->IsDone(); });
}
