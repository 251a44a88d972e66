/*
 * Turns a failed load into one delayed reload. Schedule starts a routine that waits and then calls
 * the given function, carrying the generation number current at its start. A later Schedule or
 * Cancel raises that number, so the older routine wakes, sees the mismatch and ends without
 * calling. The routine holds the shared state weakly and also ends when the owner is gone.
 */
#include "monetisation/networks/retry_backoff.h"

#include <algorithm>

#include "engine/core/routine.h"
#include "monetisation/ad_trace.h"
#include "monetisation/engine_routine.h"

namespace tsr::ads {

namespace {

// Parameters are taken by value because the coroutine outlives the call that starts it.
template <typename State>
Routine RetryAfter(double seconds, std::weak_ptr<State> weak, uint64_t generation,
                   std::function<void()> retry) {
  co_await WaitForSecondsRealtime(seconds);
  auto state = weak.lock();
  if (!state || state->generation != generation) co_return;
  // Cleared before the call, since the retry may itself schedule another one and set the flag
  // again.
  state->pending = false;
  retry();
}

}  // namespace

RetryBackoff::RetryBackoff(std::string network, std::string kind)
    : network(std::move(network)), kind(std::move(kind)) {}

RetryBackoff::~RetryBackoff() {
  Cancel();
}

void RetryBackoff::Schedule(std::function<void()> retry) {
  uint64_t generation = ++state->generation;
  state->pending = true;
  // The wait is taken before the doubling: failures in a row wait 1, 2, 4, 8, 16, 32 and then 60
  // seconds, as 64 is capped.
  double wait = delay;
  delay = std::min(delay * 2.0, MAX_DELAY);
  AdTrace::Emit("ad_retry", network, kind, {{"delay", wait}});
  std::weak_ptr<State> weak = state;
  routines::EngineRoutine::GenericInsance()->StartRoutine(
      RetryAfter(wait, weak, generation, std::move(retry)));
}

void RetryBackoff::Cancel() {
  ++state->generation;
  state->pending = false;
}

}  // namespace tsr::ads
