/*
 * Connects the push service to questions a parent can answer. Start hooks Init to the main scene;
 * Init installs the handlers, subscribes to the topic and checks the service's dependencies. An
 * arriving message goes through PushMessageReader, and the actions it yields become promo or
 * update questions, where a yes still has to pass the parental gate. The message and token
 * handlers hold weak references, so they do nothing once this component is gone.
 */
#include "engagement/my_push.h"

#include "audio/talker.h"
#include "engagement/push_message_reader.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/run/trace.h"
#include "foundation/app_constants.h"
#include "foundation/scene_delegates.h"
#include "foundation/texts.h"
#include "menus/button_animator_handler.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/url_opener.h"
#include "ui/questions.h"

#include <nlohmann/json.hpp>

namespace {

// Nested errors in one list, outer first.
void Flatten(const std::vector<PushError>& errors, std::vector<const PushError*>& out) {
  // Depth first: A with inner errors B and C, followed by D, comes out as A, B, C, D. The pointers
  // refer into `errors`, which must outlive `out`.
  for (const PushError& e : errors) {
    out.push_back(&e);
    Flatten(e.inner, out);
  }
}

}  // namespace

void MyPush::Start() {
  if (SceneDelegates::Instance) SceneDelegates::Instance->SubscribeMainScene(this, &MyPush::Init);
}

void MyPush::OnDestroy() {
  if (SceneDelegates::Instance) {
    SceneDelegates::Instance->UnsubscribeMainScene(this, &MyPush::Init);
  }
  // The comparison comes first so that a service that has since been replaced is never
  // dereferenced through handlersOn_.
  if (handlersOn_ && Services().push == handlersOn_) {
    handlersOn_->onMessageReceived = nullptr;
    handlersOn_->onTokenReceived = nullptr;
  }
}

void MyPush::Init() {
  Push* push = Services().push;
  if (!push) {
    Debug::LogWarning("no push-messaging service; push messages are not received");
    return;
  }
  WeakRef<MyPush> self(this);
  // Once per process: a reload of the main scene must not handle each message twice.
  if (handlersOn_ != push) {
    push->onMessageReceived = [self](const PushMessage& message) {
      if (MyPush* p = self.Get()) p->OnMessageReceived(message);
    };
    push->onTokenReceived = [self](const std::string& token) {
      if (MyPush* p = self.Get()) p->OnTokenReceived(token);
    };
    handlersOn_ = push;
  }
  // The completions may come on any thread: they are handled on the main thread.
  push->SubscribeToTopic(topic, [](const PushTaskResult& result) {
    // The result is copied into the posted job, because the reference may not outlast this
    // callback.
    MainThread::Post([result] { LogTaskCompletion(result, "SubscribeAsync"); });
  });
  push->CheckAndFixDependencies([self](DependencyStatus status) {
    self.Post([status](MyPush& p) {
      p.dependencyStatus = status;
      if (status != DependencyStatus::Available) {
        Debug::LogError("Could not resolve all push-messaging dependencies: {}",
                        DependencyStatusName(status));
      }
    });
  });
}

bool MyPush::LogTaskCompletion(const PushTaskResult& task, const std::string& operation) {
  switch (task.status) {
    case PushTaskStatus::Canceled:
      Debug::Log("{} canceled.", operation);
      return false;
    case PushTaskStatus::Faulted: {
      Debug::Log("{} encounted an error.", operation);
      std::vector<const PushError*> all;
      Flatten(task.errors, all);
      for (const PushError* e : all) {
        if (e->codeName.empty()) {
          Debug::Log("{}", e->message);
        } else {
          Debug::Log("Error.{}: {}", e->codeName, e->message);
        }
      }
      return false;
    }
    case PushTaskStatus::Completed:
      Debug::Log("{} completed", operation);
      return true;
  }
  // Reached only if the status holds none of the listed values.
  return false;
}

void MyPush::OnTokenReceived(const std::string& token) {
  (void)token;  // a credential: never written to the log
  Debug::Log("Received Registration Token");
}

void MyPush::OnMessageReceived(const PushMessage& message) {
  if (message.data.empty()) return;
  // One message can carry both a promotion and an update; they are handled in the order of its
  // pairs.
  for (const PushAction& action : PushMessageReader::Read(message, AppConstants::BUNDLEVERSION)) {
    switch (action.kind) {
      case PushAction::Kind::OpenUrl:
        // Traced before the flag is set, so "asked" is true just for the link that is about to be
        // offered.
        Trace::Emit("push_promo", {{"url", action.url}, {"asked", !promoAsked_}});
        if (promoAsked_) {
          Debug::Log("push: a promotion was offered in this run already; {} is dropped",
                     action.url);
          break;
        }
        // Set before the question is answered, so a "No" also uses up the run's one promotion.
        promoAsked_ = true;
        AskPromo(action.url);
        break;
      case PushAction::Kind::AskUpdate:
        Trace::Emit("push_update", {{"version", action.version}});
        AskUpdate();
        break;
    }
  }
}

std::string MyPush::PromoQuestion(const std::string& url) {
  std::string place = Texts::Tr("the app store");
  // Links starting with "market" keep the store wording, as what follows their "://" is not a web
  // host.
  if (size_t scheme = url.find("://"); scheme != std::string::npos && url.rfind("market", 0) != 0) {
    size_t start = scheme + 3;
    // The host ends at the first path, query, fragment or port mark. After "http" the "://" is at
    // 4, so the host starts at 7.
    size_t end = url.find_first_of("/?#:", start);
    // substr wants a length, hence end - start; a link with nothing after its host takes the whole
    // rest.
    place = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A host of 50 characters is shown as its first 40 and "...".
    if (place.size() > 40) place = place.substr(0, 40) + "...";
  }
  // The text is looked up with "{0}" still in it, so one entry serves every host.
  return Texts::Format(Texts::Tr(std::string(PROMO_QUESTION) + "{0}?"), {place});
}

void MyPush::AskPromo(const std::string& url) {
  // The answer and the gate come later than this call, so both callbacks hold their own copy of
  // the link.
  Questions::AskSimpleQuestion(PromoQuestion(url), "Yes", "No", [url](Questions::Answer answer) {
    if (answer != Questions::Answer::First) return;
    ButtonAnimatorHandler::ThroughGate([url] {
      if (UrlOpener* opener = Services().urlOpener) opener->OpenURL(url);
    });
  });
}

void MyPush::AskUpdate() {
  if (Talker::Instance()) Talker::Instance()->PlayOnUpdateAvailable();
  Questions::AskSimpleQuestion(UPDATE_QUESTION, "Yes", "No", [](Questions::Answer answer) {
    if (answer != Questions::Answer::First) return;
    ButtonAnimatorHandler::ThroughGate([] {
      // The host is looked up when the gate has been passed; without one the event is not raised.
      if (Host* host = Services().host) storePageWanted->Invoke(host->PackageId());
    });
  });
}
