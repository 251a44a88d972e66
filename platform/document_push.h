#pragma once
// Push messages on a platform with no push service of its own (a browser tab): the messages
// document on the content host is fetched at start and every REFRESH_SECONDS after, and each
// message it has not handed out before goes to onMessageReceived once (PushDocument keeps the
// ids in the prefs). A fetch that fails (offline, no document) is tried again at the next
// round; messages fetched before the app has set its handler wait for it. Main thread.

#include "platform/prefs.h"
#include "platform/push.h"
#include "platform/web.h"

#include <functional>
#include <memory>
#include <string>

class DocumentPush : public Push {
 public:
  static constexpr double REFRESH_SECONDS = 15.0 * 60.0;

  // `url` gives the document's address when a fetch is due ("" skips the round: no content
  // host); `now` is a clock in seconds.
  DocumentPush(Web& web, Prefs& prefs, std::function<std::string()> url,
               std::function<double()> now);

  // Nothing to set up: available, and every topic is subscribed (the document is one list).
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SubscribeToTopic(const std::string& topic,
                        std::function<void(const PushTaskResult&)> done) override;

  // Called every frame: starts a fetch when one is due and hands out what arrived.
  void Poll();
  // Seconds until the next fetch is due (0 while one runs or messages wait for the handler).
  double SecondsToNextFetch() const;

 private:
  Web& web_;
  Prefs& prefs_;
  std::function<std::string()> url_;
  std::function<double()> now_;
  std::shared_ptr<WebRequest> request_;
  double nextFetchAt_ = 0.0;
  bool haveDocument_ = false;
  std::string document_;
};
