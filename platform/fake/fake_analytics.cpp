/*
 * Status, switches and logged events share one mutex. A repair changes the status only when its
 * completion runs, either from the main-thread queue or from CompletePending, so a check made in
 * between still reports the old status.
 */
#include "platform/fake/fake_analytics.h"

DependencyStatus FakeAnalytics::CheckDependencies() {
  std::lock_guard lock(mutex);
  return status;
}

void FakeAnalytics::FixDependencies(std::function<void()> done) {
  // The completion locks only around the status change. The mutex is not recursive, so a `done`
  // that calls CheckDependencies would deadlock if the lock were still held.
  auto completion = [this, done] {
    {
      std::lock_guard lock(mutex);
      status = statusAfterFix;
    }
    if (done) done();
  };
  std::lock_guard lock(mutex);
  ++fixCount;
  if (autoComplete) {
    lifetime.Post(std::move(completion));
  } else {
    pending.push_back(std::move(completion));
  }
}

int FakeAnalytics::CompletePending() {
  std::vector<std::function<void()>> waiting;
  {
    std::lock_guard lock(mutex);
    // Swapped out so the completions run unlocked, since each takes the mutex itself. A repair
    // requested from inside one waits in the emptied list for the next call.
    waiting.swap(pending);
  }
  for (auto& completion : waiting) completion();
  return static_cast<int>(waiting.size());
}

void FakeAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex);
  collectionEnabled = enabled;
}

bool FakeAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                             const std::string& parameterValue) {
  std::lock_guard lock(mutex);
  if (refuseEvents) return false;
  events.push_back({name, parameterName, parameterValue});
  return true;
}

std::vector<LoggedEvent> FakeAnalytics::Events() const {
  std::lock_guard lock(mutex);
  return events;
}

bool FakeAnalytics::CollectionEnabled() const {
  std::lock_guard lock(mutex);
  return collectionEnabled;
}

void FakeAnalytics::SetDependencyStatus(DependencyStatus value) {
  std::lock_guard lock(mutex);
  status = value;
}

void FakeAnalytics::SetStatusAfterFix(DependencyStatus value) {
  std::lock_guard lock(mutex);
  statusAfterFix = value;
}

void FakeAnalytics::SetRefuseEvents(bool refuse) {
  std::lock_guard lock(mutex);
  refuseEvents = refuse;
}

int FakeAnalytics::FixCount() const {
  std::lock_guard lock(mutex);
  return fixCount;
}
