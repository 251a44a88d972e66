#pragma once
// Usage events (video start and end, store links, feedback, kid-safe ads shown), each with
// one string parameter, handed to the analytics service by the app's jobs. Users
// flagged EU_USER send nothing. Called on the main thread; the call returns at once.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"
#include "platform/dependency_status.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>

class AnalyticsScript : public Component {
 public:
  static inline AppInstance<AnalyticsScript> Instance;

  // Completes once the event has been handed to the service (or skipped). Callers need not
  // wait for it.
  std::shared_future<void> SendEvent(const std::string& a, const std::string& b,
                                     const std::string& c);

  DependencyStatus dependencyStatus() const { return dependencyStatus_.load(); }
  // Blocks until every event sent so far has been handed over (tests, shutdown).
  void Flush();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnDependenciesFixed();
  double ElapsedMs() const;

  std::chrono::steady_clock::time_point stopwatch;
  std::atomic<DependencyStatus> dependencyStatus_{DependencyStatus::UnavailableOther};
};
