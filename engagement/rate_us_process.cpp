/*
 * Steers the rating conversation from the first question to its end. A yes opens the rating panel,
 * a no leads to the mail question and its panel, and closing the question ends the flow. The
 * panels report back here, and their paths meet in OnComplete, which allows quitting and fires the
 * starter's callback once. After a choice to rate, InAppReview carries on as a routine of its own
 * and records the rating if both review steps succeed.
 */
#include "engagement/rate_us_process.h"

#include "audio/talker.h"
#include "engagement/mail_us_panel.h"
#include "engagement/rate_us_panel.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/local_storage.h"
#include "menus/main_button.h"
#include "platform/platform.h"
#include "platform/review.h"
#include "ui/pop_up.h"
#include "ui/questions.h"

#include <nlohmann/json.hpp>

#include <memory>

void RateUsProcess::Awake() {
  Instance = this;
}

void RateUsProcess::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RateUsProcess::Start() {
  // The button and the quit hold come from one reading, so they agree: a due rating shows the
  // button and holds quitting back.
  bool applicable = LocalStorage::IsRateUsApplicable();
  MainButton::ShowRateUsButton(applicable);
  allowQuitting = !applicable;
}

void RateUsProcess::OnStartRatingProcess(std::function<void(bool)> isCompleted) {
  IsCompleted = std::move(isCompleted);
  Trace::Emit("rate_us_started");
  if (Talker::Instance()) Talker::Instance()->PlayOnRateUsShown();
  // The question may be answered after this process is gone; the weak reference turns such an
  // answer into nothing.
  WeakRef<RateUsProcess> self(this);
  Questions::AskFeedbackQuestion(FIRST_QUESTION, "Yes", "No", [self](Questions::Answer answer) {
    RateUsProcess* process = self.Get();
    if (!process) return;
    switch (answer) {
      case Questions::Answer::First:
        process->OnRatingApp();
        break;
      case Questions::Answer::Second:
        process->OnMailingApp();
        break;
      case Questions::Answer::Close:
        process->OnComplete(true);
        break;
    }
  });
}

void RateUsProcess::OnRatingApp() {
  if (RateUsPanel::Instance) {
    RateUsPanel::Instance->Open();
  } else {
    Debug::LogWarning("no rate-us panel in this scene; the rating flow ends");
    // Ends the flow in the panel's place: with no panel to answer, the callback would otherwise
    // stay uncalled.
    OnComplete(true);
  }
}

void RateUsProcess::OnMailingApp() {
  WeakRef<RateUsProcess> self(this);
  Questions::AskFeedbackQuestion(SECOND_QUESTION, "Sure", "Later", [self](Questions::Answer a) {
    RateUsProcess* process = self.Get();
    if (!process) return;
    // The flow stays open while the mail panel is up, because that panel ends it. "Later", a
    // closed question and a missing panel all end it at once below.
    if (a == Questions::Answer::First && MailUsPanel::Instance) {
      MailUsPanel::Instance->Open();
      return;
    }
    if (a == Questions::Answer::First) Debug::LogWarning("no feedback mail panel in this scene");
    process->OnComplete(true);
  });
}

void RateUsProcess::OnMailSent() {
  // Hides the button but does not mark the app as rated; that is left to InAppReview.
  MainButton::ShowRateUsButton(false);
  OnComplete(true);
}

void RateUsProcess::OnRatedUs() {
  // The callback runs before the review starts, so the flow's starter does not wait for the
  // review's outcome.
  OnComplete(true);
  StartRoutine("InAppReview", InAppReview());
}

void RateUsProcess::OnLater() {
  OnComplete(true);
}

void RateUsProcess::OnDecline() {
  OnComplete(true);
}

void RateUsProcess::OnComplete(bool value) {
  allowQuitting = true;
  // Dropped before the call, so a callback that starts a new flow keeps its own.
  std::function<void(bool)> completed = std::move(IsCompleted);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly;
  // IsRatingInProgress reads it.
  IsCompleted = nullptr;
  // Calling an empty std::function would throw, and a flow may have been started without a
  // callback.
  if (completed) completed(value);
}

namespace {

// What the review service answered; shared with its callbacks, which may outlive the routine.
struct ReviewState {
  bool requested = false;
  bool launched = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::shared_ptr<ReviewInfo> info;
};

}  // namespace

Routine RateUsProcess::InAppReview() {
  Review* review = Services().review;
  if (!review) {
    Debug::LogWarning("no in-app review service; the app is not marked as rated");
    co_return;
  }
  auto state = std::make_shared<ReviewState>();
  review->RequestReviewFlow([state](ReviewErrorCode error, std::shared_ptr<ReviewInfo> info) {
    state->error = error;
    state->info = std::move(info);
    // Set last, as this flag is what lets the routine go on and read the error and the info.
    state->requested = true;
  });
  auto requested = [state] { return state->requested; };
  co_await WaitUntil(requested);
  if (state->error != ReviewErrorCode::NoError) {
    Debug::Log("the in-app review could not be requested: {}", ReviewErrorCodeName(state->error));
    Trace::Emit("review_failed",
                {{"step", "request"}, {"error", ReviewErrorCodeName(state->error)}});
    PopUp::PopIn(REVIEW_FAILED);
    co_return;
  }
  // This step writes the same `error` field again, so the request's result has to be checked
  // before it.
  review->LaunchReviewFlow(state->info, [state](ReviewErrorCode error) {
    state->error = error;
    state->launched = true;
  });
  auto launched = [state] { return state->launched; };
  co_await WaitUntil(launched);
  if (state->error != ReviewErrorCode::NoError) {
    Debug::Log("no problem with the rateus {}", ReviewErrorCodeName(state->error));
    Trace::Emit("review_failed",
                {{"step", "launch"}, {"error", ReviewErrorCodeName(state->error)}});
    PopUp::PopIn(REVIEW_FAILED);
    co_return;
  }
  // Only a review flow that ran counts: a failed one leaves the offer in place.
  LocalStorage::SetIsAppRated(true);
  MainButton::ShowRateUsButton(false);
  Trace::Emit("app_rated");
}
