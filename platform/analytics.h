#pragma once
// The analytics service: prerequisite check and repair, the collection switch, and events
// with one string parameter.

#include <functional>
#include <string>

#include "platform/dependency_status.h"

class Analytics {
 public:
  virtual ~Analytics() = default;

  // Synchronous. Main thread.
  virtual DependencyStatus CheckDependencies() = 0;
  // Repairs the prerequisites in the background; `done` may run off the main thread.
  virtual void FixDependencies(std::function<void()> done) = 0;
  // Main thread.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // Thread-safe: called from pool worker threads. Returns false when the service refused the
  // event (the reason is logged); never throws.
  virtual bool LogEvent(const std::string& name, const std::string& parameterName,
                        const std::string& parameterValue) = 0;
};
