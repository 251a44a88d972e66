#pragma once
// Connects the app to the push-messaging service: subscribes every install to the topic
// "br_all", handles messages (a promotion link opens, a newer release is offered) and
// registration tokens, and logs how the service's set-up ended. Runs Init at every load of
// the main scene; the message and token handlers are installed once per process. Lives on
// a persistent object. Main thread; the service's completions are posted back to it.

#include "engine/core/object.h"
#include "platform/dependency_status.h"
#include "platform/push.h"

#include <string>

class MyPush : public Component {
 public:
  // The last prerequisite check's result; written on the main thread only.
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  std::string topic = "br_all";

  virtual void OnMessageReceived(const PushMessage& message);
  virtual void OnTokenReceived(const std::string& token);

  static constexpr const char* UPDATE_QUESTION = "New Update is available.\n Update Now?.";

 protected:
  void Start() override;
  void OnDestroy() override;
  // Logs how an operation ended; true only when it completed.
  static bool LogTaskCompletion(const PushTaskResult& task, const std::string& operation);

 private:
  void Init();
  void AskUpdate();

  // The service whose handlers point here, once installed.
  Push* handlersOn_ = nullptr;
};
