/*
 * Steps nested coroutines as a chain linked both ways through their promises: child points down,
 * parent points up. Each awaitable stores a RoutineWait in the suspended frame's promise; Tick
 * goes down to the innermost frame, tests that wait and resumes the frame once it is ready.
 */
#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <exception>

bool RoutineWait::Ready() const {
  switch (kind) {
    case Kind::None:
      return true;
    case Kind::ScaledTime:
      return Time::time() >= until;
    case Kind::RealTime:
      return Time::unscaledTime() >= until;
    case Kind::Frame:
      // Strictly greater: a wait stored in frame 7 is first ready in frame 8.
      return Time::frameCount() > count;
    case Kind::FixedStep:
      return Time::fixedStepCount() > count;
    case Kind::Until:
      // An empty predicate counts as met, so such a wait ends at the next check.
      return !predicate || predicate();
    case Kind::Child:
      // Polling never readies a parent; Tick resumes it when its child has finished.
      return false;
  }
  return true;
}

void Routine::promise_type::unhandled_exception() {
  Debug::LogError("a routine threw an exception; routines must absorb their failures");
  std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The old frame's promise destroys its nested child along with it.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() {
  Handle h = handle_;
  handle_ = {};
  return h;
}

void Routine::Begin() {
  if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::Tick() {
  if (Done()) return true;
  Handle leaf = handle_;
  while (leaf.promise().child) leaf = leaf.promise().child;
  if (!leaf.promise().wait.Ready()) return false;
  // Cleared before resuming, because the resumed body may store its next wait in this same
  // promise.
  leaf.promise().wait = {};
  leaf.resume();
  // Unwind finished nested routines, letting each parent go on in this same step.
  while (leaf.done() && leaf != handle_) {
    Handle parent = leaf.promise().parent;
    // Unlinked before the destroy, or the parent's promise would later destroy the same child
    // again.
    parent.promise().child = {};
    parent.promise().wait = {};
    leaf.destroy();
    leaf = parent;
    // The parent may at once await another routine, so the loop below goes down to the new
    // innermost frame.
    leaf.resume();
    while (leaf.promise().child && !leaf.done()) leaf = leaf.promise().child;
  }
  return handle_.done();
}

const RoutineWait* Routine::Waiting() const {
  if (Done()) return nullptr;
  Handle leaf = handle_;
  while (leaf.promise().child) leaf = leaf.promise().child;
  // Points into the innermost frame's promise, so it must not be kept past that frame.
  return &leaf.promise().wait;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  parent.promise().child = child;
  parent.promise().wait.kind = RoutineWait::Kind::Child;
  child.promise().parent = parent;
  child.resume();
  // A child that finished without suspending is freed here, and returning false lets the parent
  // run straight on.
  if (!child.done()) return true;
  parent.promise().child = {};
  parent.promise().wait = {};
  child.destroy();
  return false;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  // Awaiting 0.5 seconds at scaled time 10 stores 10.5.
  h.promise().wait = {RoutineWait::Kind::ScaledTime, Time::time() + seconds, 0, {}};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::RealTime, Time::unscaledTime() + seconds, 0, {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::Frame, 0.0, Time::frameCount(), {}};
}

void WaitFixedStep::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::FixedStep, 0.0, Time::fixedStepCount(), {}};
}

void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().wait = {RoutineWait::Kind::Until, 0.0, 0, std::move(predicate)};
}
