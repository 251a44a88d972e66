/*
 * Fixes each outcome at the moment of the call by copying it into a completion, so later field
 * changes don't touch queued answers. Queue() posts the completion or parks it for
 * CompletePending(); messages and tokens go straight to their handlers.
 */
#include "platform/fake/fake_push.h"

void FakePush::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  ++dependencyChecks;
  DependencyStatus status = dependencyStatus;
  Queue([status, done] {
    if (done) done(status);
  });
}

void FakePush::SubscribeToTopic(const std::string& topic,
                                std::function<void(const PushTaskResult&)> done) {
  subscribedTopics.push_back(topic);
  PushTaskResult result = subscribeResult;
  Queue([result, done] {
    if (done) done(result);
  });
}

void FakePush::Queue(std::function<void()> completion) {
  if (autoComplete) {
    lifetime.Post(std::move(completion));
    return;
  }
  std::lock_guard lock(mutex);
  pending.push_back(std::move(completion));
}

int FakePush::CompletePending() {
  std::vector<std::function<void()>> waiting;
  {
    // The lock covers just the swap: a completion that parks another one would otherwise deadlock
    // on the mutex. What it parks waits for the next call.
    std::lock_guard lock(mutex);
    waiting.swap(pending);
  }
  for (auto& completion : waiting) completion();
  return static_cast<int>(waiting.size());
}

void FakePush::DeliverMessage(const PushMessage& message) {
  if (onMessageReceived) onMessageReceived(message);
}

void FakePush::DeliverToken(const std::string& token) {
  if (onTokenReceived) onTokenReceived(token);
}
