#pragma once
// The push-messaging service: topic subscription, messages with a data part, registration
// tokens, and a check of the service's prerequisites on the device.
// Messages and tokens are delivered on the main thread; the completions of
// CheckAndFixDependencies and SubscribeToTopic may run on any thread.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dependency_status.h"

struct PushMessage {
  // The data part: string pairs in the order the service delivered them.
  std::vector<std::pair<std::string, std::string>> data;
  // The notification part; empty when the message has none.
  std::string notificationTitle;
  std::string notificationBody;
  std::string from;
};

// One error of a failed operation. `codeName` is set when the error is one of the service's
// own; `inner` holds the errors it wraps.
struct PushError {
  std::string message;
  std::string codeName;
  std::vector<PushError> inner;
};

enum class PushTaskStatus { Completed, Faulted, Canceled };

// How an asynchronous operation of the service ended.
struct PushTaskResult {
  PushTaskStatus status = PushTaskStatus::Completed;
  std::vector<PushError> errors;  // only when Faulted
};

class Push {
 public:
  virtual ~Push() = default;

  // Checks the prerequisites and repairs them where it can. `done` may run off the main thread.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Subscribes this install to `topic`. `done` may run off the main thread.
  virtual void SubscribeToTopic(const std::string& topic,
                                std::function<void(const PushTaskResult&)> done) = 0;

  std::function<void(const PushMessage& message)> onMessageReceived;
  std::function<void(const std::string& token)> onTokenReceived;
};
