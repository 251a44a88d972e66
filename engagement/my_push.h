#pragma once
// Connects the app to the push-messaging service: subscribes every install to the topic
// "br_all", handles messages and registration tokens, and logs how the service's set-up
// ended. A promotion link is a notice for a parent: the first one of a run is offered as a
// question, and its link opens only after a completed hold of the parental gate (later ones
// are dropped). A newer release is offered the same way: its store page opens through the
// gate. Runs Init at every load of the main scene; the message and token handlers are
// installed once per process. Lives on a persistent object. Main thread; the service's completions
// are posted back to it.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "platform/dependency_status.h"
#include "platform/push.h"

#include <string>

class MyPush : public Component {
 public:
  // A parent chose to update: the app opens this store id's page.
  static inline AppLocal<Event<const std::string&>> storePageWanted;

  // The last prerequisite check's result; written on the main thread only.
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  std::string topic = "br_all";

  virtual void OnMessageReceived(const PushMessage& message);
  virtual void OnTokenReceived(const std::string& token);

  static constexpr const char* UPDATE_QUESTION = "New Update is available.\nUpdate Now?";
  // Followed by the link's host (or "the app store") and "?".
  static constexpr const char* PROMO_QUESTION =
      "A message for grown-ups has arrived.\nOpen its link to ";
  static std::string PromoQuestion(const std::string& url);

 protected:
  void Start() override;
  void OnDestroy() override;
  // Logs how an operation ended; true only when it completed.
  static bool LogTaskCompletion(const PushTaskResult& task, const std::string& operation);

 private:
  void Init();
  void AskUpdate();
  void AskPromo(const std::string& url);

  // The service whose handlers point here, once installed.
  Push* handlersOn_ = nullptr;
  // A promotion has been offered in this run.
  bool promoAsked_ = false;
};
