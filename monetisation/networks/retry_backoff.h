#pragma once
// Paces the reloads of an ad that failed to load: the first retry comes after 1 second, each
// further one after twice the delay before, up to 60 seconds; a successful load starts over.
// The retry runs from the frame loop (never inside the SDK's failure callback), so an SDK that
// fails at once cannot recurse. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tsr::ads {

class RetryBackoff {
 public:
  static constexpr double FIRST_DELAY = 1.0;  // real seconds
  static constexpr double MAX_DELAY = 60.0;

  RetryBackoff(std::string network, std::string kind);
  ~RetryBackoff();
  RetryBackoff(const RetryBackoff&) = delete;
  RetryBackoff& operator=(const RetryBackoff&) = delete;

  // Runs `retry` after the current delay and doubles the delay. Replaces a pending retry.
  void Schedule(std::function<void()> retry);
  // A load succeeded: the next failure waits the first delay again.
  void Reset() { delay = FIRST_DELAY; }
  // Drops a pending retry.
  void Cancel();
  bool Pending() const { return state->pending; }
  // The wait before the next scheduled retry.
  double NextDelay() const { return delay; }

 private:
  struct State {
    uint64_t generation = 0;
    bool pending = false;
  };

  std::string network;
  std::string kind;
  double delay = FIRST_DELAY;
  std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace tsr::ads
