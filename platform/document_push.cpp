/*
 * Poll moves the messages document through three stages: due, in flight (request_) and fetched
 * (haveDocument_), and one call may pass through several. A new fetch starts only when neither of
 * the last two holds, so a text still waiting for its handler is not overwritten.
 */
#include "platform/document_push.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/push_document.h"

#include <algorithm>
#include <utility>

DocumentPush::DocumentPush(Web& web, Prefs& prefs, std::function<std::string()> url,
                           std::function<double()> now)
    : web_(web), prefs_(prefs), url_(std::move(url)), now_(std::move(now)) {}

void DocumentPush::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  if (done) MainThread::Post([done = std::move(done)] { done(DependencyStatus::Available); });
}

void DocumentPush::SubscribeToTopic(const std::string&,
                                    std::function<void(const PushTaskResult&)> done) {
  if (done) MainThread::Post([done = std::move(done)] { done(PushTaskResult{}); });
}

void DocumentPush::Poll() {
  double now = now_();
  if (!request_ && !haveDocument_ && now >= nextFetchAt_) {
    // Set before the address is asked for, so an empty address or a failed fetch also waits the
    // full 900 seconds instead of being retried every frame.
    nextFetchAt_ = now + REFRESH_SECONDS;
    std::string url = url_ ? url_() : "";
    if (!url.empty()) request_ = web_.GetAtMost(url, PushDocument::MAX_DOCUMENT_BYTES);
  }
  if (request_ && request_->IsDone()) {
    if (request_->Error().empty()) {
      document_ = request_->Text();
      haveDocument_ = true;
    } else {
      Debug::Log("push: the messages document {} was not fetched: {}", request_->Url(),
                 request_->Error());
    }
    request_.reset();
  }
  if (haveDocument_ && onMessageReceived) {
    // The flag and the text are cleared before the handler runs, so a handler that calls Poll
    // again is not given the same text twice.
    haveDocument_ = false;
    std::string text = std::move(document_);
    document_.clear();
    PushDocument(prefs_).HandNew(text, onMessageReceived);
  }
}

double DocumentPush::SecondsToNextFetch() const {
  if (request_ || haveDocument_) return 0.0;
  return std::max(0.0, nextFetchAt_ - now_());
}
