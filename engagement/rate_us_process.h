#pragma once
// The rate-us flow: "Do you like our app?" leads a happy user to the rating panel and the
// in-app review, an unhappy one to "Please help us improve?" and the feedback mail. The app
// counts as rated only once the review flow has reported success. Lives in the main scene;
// the last one created is Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <functional>

class RateUsProcess : public Component {
 public:
  // False while a rating is due and not yet answered in this run.
  bool allowQuitting = true;
  static inline AppInstance<RateUsProcess> Instance;
  // The completion callback of the flow now running, if its starter gave one.
  std::function<void(bool)> IsCompleted;

  // Keeps `isCompleted` (may be empty) and asks the first question.
  void OnStartRatingProcess(std::function<void(bool)> isCompleted);
  // Opens the rating panel.
  void OnRatingApp();
  // Asks whether the user would help with a feedback mail.
  void OnMailingApp();
  // The feedback mail was handed over: the offer is done with.
  void OnMailSent();
  // The user chose to rate: ends the flow and starts the in-app review.
  void OnRatedUs();
  void OnLater();
  void OnDecline();
  // Ends the flow: allowQuitting, then the kept callback with `value`, which is then dropped.
  void OnComplete(bool value);
  bool AllowQuitting() const { return allowQuitting; }
  // A flow with a completion callback is running.
  bool IsRatingInProgress() const { return static_cast<bool>(IsCompleted); }

  static constexpr const char* FIRST_QUESTION = "Do you like our app?";
  // A toast when the review could not be started: the offer stays for another time.
  static constexpr const char* REVIEW_FAILED =
      "The store could not be opened. Please try again later.";
  static constexpr const char* SECOND_QUESTION = "Please help us improve?";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Requests and launches the review flow; marks the app rated when both succeed.
  Routine InAppReview();
};
