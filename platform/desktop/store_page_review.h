#pragma once
// The in-app review on the desktop: there is no review sheet, so launching the flow opens the
// app's store page through the link handler. It reports what it knows: a request fails
// without a package id, a launch fails without a link handler, and a page that was handed
// over counts as launched (whether the user rates is not known); one the handler refused or
// could not start is an error. Answers are posted to the
// main thread, as the service promises.

#include "engine/core/liveness.h"

#include <functional>
#include <string>

#include "platform/review.h"

class StorePageReview : public Review {
 public:
  // Hands a link over; false when it was refused or could not be handed over.
  using OpenPage = std::function<bool(const std::string& url)>;
  // `packageId` is the store id of this app.
  StorePageReview(OpenPage openPage, std::string packageId);
  ~StorePageReview() override;

  void RequestReviewFlow(
      std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)> done) override;
  void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info,
                        std::function<void(ReviewErrorCode)> done) override;

 private:
  void Post(std::function<void()> answer);

  OpenPage openPage_;
  std::string packageId_;
  // Answers posted but not yet run are dropped once this service is gone.
  // Last: answers still queued are dropped once this is gone.
  Liveness lifetime_;
};
