/*
 * A request wraps the package id in a ReviewInfo, a launch turns that object's id into a store
 * link for the page opener, and both settle their result at once but hand it to the caller through
 * Post.
 */
#include "platform/desktop/store_page_review.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/run/trace.h"

#include <nlohmann/json.hpp>

StorePageReview::StorePageReview(OpenPage openPage, std::string packageId)
    : openPage_(std::move(openPage)), packageId_(std::move(packageId)) {}

StorePageReview::~StorePageReview() = default;

void StorePageReview::Post(std::function<void()> answer) {
  lifetime_.Post(std::move(answer));
}

void StorePageReview::RequestReviewFlow(
    std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)> done) {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::shared_ptr<ReviewInfo> info;
  if (packageId_.empty()) {
    Debug::LogWarning("no package id: there is no store page to review");
    error = ReviewErrorCode::ErrorRequestingFlow;
  } else {
    info = std::make_shared<ReviewInfo>(ReviewInfo{packageId_});
  }
  // The closure keeps its own copies of error and info, as the locals are gone when it runs; info
  // stays null after a failure.
  Post([done = std::move(done), error, info] {
    if (done) done(error, info);
  });
}

void StorePageReview::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info,
                                       std::function<void(ReviewErrorCode)> done) {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  // Tested before the opener, so a null info or an empty id opens no page.
  if (!info || info->id.empty()) {
    error = ReviewErrorCode::NoActiveReviewInfo;
  } else if (!openPage_ || !openPage_("market://details?id=" + info->id)) {
    error = ReviewErrorCode::ErrorLaunchingFlow;
  } else {
    Trace::Emit("review_launched", {{"id", info->id}});
  }
  Post([done = std::move(done), error] {
    if (done) done(error);
  });
}
