#pragma once
// Analytics on the desktop: each event is one JSON line {"time", "name", "parameter",
// "value"} appended to analytics.jsonl in the data dir. LogEvent is called from pool worker
// threads; a mutex and one write per line keep lines whole and apart. The prerequisites are
// always there.

#include <mutex>
#include <string>

#include "platform/analytics.h"

class JsonlAnalytics : public Analytics {
 public:
  explicit JsonlAnalytics(const std::string& dataDir);
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  DependencyStatus CheckDependencies() override { return DependencyStatus::Available; }
  void FixDependencies(std::function<void()> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  bool LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& parameterValue) override;

  const std::string& Path() const { return path_; }

 private:
  bool OpenLocked();

  std::string path_;
  std::mutex mutex_;
  int fd_ = -1;
  bool collectionEnabled_ = false;
};
