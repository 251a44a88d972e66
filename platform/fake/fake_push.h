#pragma once
// A push-messaging service a test drives: it decides the prerequisite status and how the
// topic subscription ends, and delivers messages and tokens on command. Completions wait in
// a queue; with `autoComplete` they are posted to the main thread, otherwise they run when
// the test calls CompletePending() (from any thread, to exercise off-main-thread endings).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/liveness.h"
#include "platform/push.h"

class FakePush : public Push {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SubscribeToTopic(const std::string& topic,
                        std::function<void(const PushTaskResult&)> done) override;

  // Runs every completion still waiting. Returns how many ran.
  int CompletePending();
  // Calls the message / token handler if one is set. Main thread.
  void DeliverMessage(const PushMessage& message);
  void DeliverToken(const std::string& token);

  bool autoComplete = true;
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  PushTaskResult subscribeResult;
  std::vector<std::string> subscribedTopics;
  int dependencyChecks = 0;

 private:
  void Queue(std::function<void()> completion);

  Liveness lifetime;
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
};
