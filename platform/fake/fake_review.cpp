/*
 * Decides the result of both review steps when they are called and hands it to Queue(), which
 * posts it or parks it until CompletePending().
 */
#include "platform/fake/fake_review.h"

void FakeReview::RequestReviewFlow(
    std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)> done) {
  ++requestCount;
  ReviewErrorCode error = requestError;
  std::shared_ptr<ReviewInfo> info;
  if (error == ReviewErrorCode::NoError) {
    // Failed requests use up a number too: after one failure the next info is fake-review-2.
    info = std::make_shared<ReviewInfo>(ReviewInfo{"fake-review-" + std::to_string(requestCount)});
  }
  Queue([error, info, done] {
    if (done) done(error, info);
  });
}

void FakeReview::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info,
                                  std::function<void(ReviewErrorCode)> done) {
  ++launchCount;
  launchedInfos.push_back(info);
  // A null info overrides launchError, though the launch is still counted and recorded.
  ReviewErrorCode error = info ? launchError : ReviewErrorCode::NoActiveReviewInfo;
  Queue([error, done] {
    if (done) done(error);
  });
}

void FakeReview::Queue(std::function<void()> completion) {
  if (autoComplete) {
    lifetime.Post(std::move(completion));
  } else {
    pending.push_back(std::move(completion));
  }
}

int FakeReview::CompletePending() {
  std::vector<std::function<void()>> waiting;
  // Swapped out first because a completion may park another one while the loop runs.
  waiting.swap(pending);
  for (auto& completion : waiting) completion();
  return static_cast<int>(waiting.size());
}
