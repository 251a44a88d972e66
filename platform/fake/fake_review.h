#pragma once
// An in-app review service whose outcomes the test scripts. Answers are posted to the main
// thread with `autoComplete`, else they wait for CompletePending().

#include <functional>
#include <vector>

#include "engine/core/liveness.h"
#include "platform/review.h"

class FakeReview : public Review {
 public:
  void RequestReviewFlow(
      std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)> done) override;
  void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info,
                        std::function<void(ReviewErrorCode)> done) override;

  int CompletePending();

  bool autoComplete = true;
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  int requestCount = 0;
  int launchCount = 0;
  std::vector<std::shared_ptr<ReviewInfo>> launchedInfos;

 private:
  void Queue(std::function<void()> completion);

  Liveness lifetime;
  std::vector<std::function<void()>> pending;
};
