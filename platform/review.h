#pragma once
// The in-app review service: request a review flow, then launch it. Both complete later, on
// the main thread, with an error code (NoError on success).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

enum class ReviewErrorCode : int32_t {
  NoError = 0,
  ErrorRequestingFlow = 1,
  ErrorLaunchingFlow = 2,
  PlayStoreNotFound = 3,
  NoActiveReviewInfo = 4,
};

inline std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow:
      return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
      return "ErrorLaunchingFlow";
    case ReviewErrorCode::PlayStoreNotFound:
      return "PlayStoreNotFound";
    case ReviewErrorCode::NoActiveReviewInfo:
      return "NoActiveReviewInfo";
  }
  return "Unknown";
}

// What a successful request hands back; launching takes it.
struct ReviewInfo {
  std::string id;
};

class Review {
 public:
  virtual ~Review() = default;

  // `done` gets NoError and the review info, or an error code and none.
  virtual void RequestReviewFlow(
      std::function<void(ReviewErrorCode, std::shared_ptr<ReviewInfo>)> done) = 0;
  // Shows the review flow for `info`; `done` runs when it has ended.
  virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info,
                                std::function<void(ReviewErrorCode)> done) = 0;
};
