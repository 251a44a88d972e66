/*
 * Simulates ad loading with a seeded random roll and a list of one-shot timers. Load decides the
 * outcome at once but delivers it through After, and Pump later runs whatever is due. Timers use
 * unscaled time, so they go on when game time is slowed or paused.
 */
#include "platform/desktop/sandbox_ad_context.h"

#include <algorithm>
#include <limits>

#include "engine/core/time.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace {
constexpr double OFFLINE_FAILURE_DELAY = 0.3;
}  // namespace

SandboxAdContext::SandboxAdContext()
    : random(static_cast<uint32_t>(Settings::Get().Int("sandbox.seed", 1))) {}

double SandboxAdContext::Fill(const std::string& network) const {
  return std::clamp(
      static_cast<double>(Settings::Get().Float("sandbox." + network + ".fill", 1.0f)), 0.0, 1.0);
}

double SandboxAdContext::Delay(const std::string& network) const {
  return std::max(
      0.0, static_cast<double>(Settings::Get().Float("sandbox." + network + ".delay", 1.0f)));
}

uint64_t SandboxAdContext::Load(const std::string& network,
                                std::function<void(bool, const std::string&)> done) {
  const Host* host = Services().host;
  bool online = host && host->InternetReachability() != NetworkReachability::NotReachable;
  if (!online) {
    // Offline loads take no random roll, so they do not shift the outcomes of later requests.
    return After(OFFLINE_FAILURE_DELAY, [done] { done(false, "No network connection"); });
  }
  // Rolled now, so the outcomes follow the order of the requests.
  bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(random) < Fill(network);
  return After(Delay(network), [done, filled] { done(filled, filled ? "" : "No fill"); });
}

uint64_t SandboxAdContext::After(double seconds, std::function<void()> work) {
  // Ids start at 1, which leaves 0 free for callers to mean "no timer"; cancelling 0 removes
  // nothing.
  uint64_t id = ++nextId;
  timers.push_back({id, Time::unscaledTime() + seconds, std::move(work)});
  return id;
}

void SandboxAdContext::Cancel(uint64_t id) {
  std::erase_if(timers, [id](const Timer& timer) { return timer.id == id; });
}

double SandboxAdContext::SecondsToNextTimer() const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const Timer& timer : timers) soonest = std::min(soonest, timer.due);
  // An overdue timer gives 0 rather than a negative wait.
  return std::max(0.0, soonest - Time::unscaledTime());
}

void SandboxAdContext::Pump() {
  double now = Time::unscaledTime();
  // Due timers leave the list before any work runs, because work may call After and a growing
  // vector would invalidate the iterator. A timer set by that work waits for the next Pump, even
  // with no delay.
  std::vector<Timer> due;
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
  // In the order they were set; work may set new timers.
  for (Timer& timer : due) timer.work();
}
