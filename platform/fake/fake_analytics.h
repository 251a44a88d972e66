#pragma once
// An analytics service that keeps every logged event. Thread-safe like the real one. The
// test decides the prerequisite status before and after a repair and whether events are
// refused. Repair completions follow the same rule as FakePush: posted to the main thread
// with `autoComplete`, else run by CompletePending() on the caller's thread.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/liveness.h"
#include "platform/analytics.h"

struct LoggedEvent {
  std::string name;
  std::string parameterName;
  std::string parameterValue;
  bool operator==(const LoggedEvent&) const = default;
};

class FakeAnalytics : public Analytics {
 public:
  DependencyStatus CheckDependencies() override;
  void FixDependencies(std::function<void()> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  bool LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& parameterValue) override;

  int CompletePending();
  // A copy of the events logged so far, in the order they arrived.
  std::vector<LoggedEvent> Events() const;
  bool CollectionEnabled() const;
  void SetDependencyStatus(DependencyStatus status);
  // The status that checks report once a repair has completed.
  void SetStatusAfterFix(DependencyStatus status);
  void SetRefuseEvents(bool refuse);
  int FixCount() const;

  bool autoComplete = true;

 private:
  Liveness lifetime;
  mutable std::mutex mutex;
  DependencyStatus status = DependencyStatus::Available;
  DependencyStatus statusAfterFix = DependencyStatus::Available;
  bool collectionEnabled = false;
  bool refuseEvents = false;
  int fixCount = 0;
  std::vector<LoggedEvent> events;
  std::vector<std::function<void()>> pending;
};
