#include "engagement/analytics_script.h"

#include "engine/core/jobs.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/run/trace.h"
#include "foundation/songs_constants.h"
#include "platform/analytics.h"
#include "platform/platform.h"

#include <fmt/format.h>

#include <functional>
#include <thread>

void AnalyticsScript::Awake() {
  Instance = this;
  stopwatch = std::chrono::steady_clock::now();
}

void AnalyticsScript::OnDestroy() {
  Flush();  // the queued events reach the service first: their jobs use this component
  if (Instance == this) Instance = nullptr;
}

void AnalyticsScript::Start() {
  Analytics* service = Services().analytics;
  if (!service) {
    Debug::LogWarning("no analytics service installed; events are only logged");
  } else {
    dependencyStatus_ = service->CheckDependencies();
    if (dependencyStatus_ == DependencyStatus::Available) {
      service->SetAnalyticsCollectionEnabled(true);
    } else {
      // The repair may end on another thread: the check and the switch go back to the main
      // thread, and only while this component lives.
      WeakRef<AnalyticsScript> self(this);
      service->FixDependencies(
          [self] { self.Post([](AnalyticsScript& script) { script.OnDependenciesFixed(); }); });
    }
  }
  SendEvent("SentEvent", "Testing", "Zumbeli");
}

void AnalyticsScript::OnDependenciesFixed() {
  Analytics* service = Services().analytics;
  if (!service) return;
  dependencyStatus_ = service->CheckDependencies();
  if (dependencyStatus_ == DependencyStatus::Available) {
    service->SetAnalyticsCollectionEnabled(true);
  } else {
    Debug::LogError("Could not resolve all analytics dependencies: {}",
                    DependencyStatusName(dependencyStatus_));
  }
}

double AnalyticsScript::ElapsedMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stopwatch)
      .count();
}

std::shared_future<void> AnalyticsScript::SendEvent(const std::string& a, const std::string& b,
                                                    const std::string& c) {
  // What the job needs is copied here, on the main thread: the service, the switch, the strings.
  Analytics* service = Services().analytics;
  bool euUser = SongsActivity::Constants::EU_USER;
  Trace::Emit("analytics_event",
              {{"name", a}, {"parameter", b}, {"value", c}, {"sent", !euUser && service}});
  auto job = [this, service, euUser, a, b, c] {
    // Diagnostic lines: the developer log, which the start-up bootstrap switches off.
    Debug::Log("Send Event Coming HERE");
    Debug::Log("{}\uFF1A\t{} {}\t at {} \t in thread {}", "SendEvent",
               "Logging Event From Async Task", 4, static_cast<long long>(ElapsedMs()),
               std::hash<std::thread::id>{}(std::this_thread::get_id()));
    Debug::Log("xxxxxx Logging Event: {} : {} : {}", a, b, c);
    if (euUser || !service) return;
    try {
      if (!service->LogEvent(a, b, c)) Debug::Log("analytics service refused the event {}", a);
    } catch (...) {
      Debug::Log("analytics service failed on the event {}", a);
    }
  };
  return Jobs::Run(std::move(job));
}

void AnalyticsScript::Flush() {
  Jobs::Pool().WaitIdle();
}
