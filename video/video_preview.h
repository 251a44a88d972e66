#pragma once
// A plain full-screen player for a tapped video until the player screen with its controls
// takes over: shows the decoded picture, runs on to the next video of the playlist when one
// ends, and closes on the back key. Main thread only.

#include "engine/object.h"

#include <memory>
#include <string>

class RawImage;
class Texture;
class VideoButton;
class VideoPlayerManager;

class VideoPreview : public Component {
 public:
  static inline VideoPreview* Instance = nullptr;

  // The adapter on the same object.
  VideoPlayerManager* player = nullptr;
  // The full-screen picture (on this object).
  RawImage* projector = nullptr;
  bool isVideoPlayerOpened = false;
  // The button whose video plays; none while closed.
  VideoButton* currentVideo = nullptr;

  void PlayVideo(VideoButton* caller);
  // Updates the picture of the next video (nothing to show here).
  void ShowReferenceButtonImage() {}
  void ResetVideoPlayer();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TimeChange(std::string current, float fraction, std::string total);
  void OnMediaEnd();
  void HandleVideoEnd();
  void OnBackKey();

  std::shared_ptr<Texture> texture_;
  // The end of the current video has been handled.
  bool endHandled_ = false;
};
