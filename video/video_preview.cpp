/*
 * Playback starts in PlayVideo, which hands the button's file path to the player; Update then
 * polls for decoded frames and puts them on the projector through one reused texture. Both the
 * progress callback and the media-end callback lead to HandleVideoEnd, which either calls
 * PlayVideo again or closes through ResetVideoPlayer. The callbacks are bound in Start, so it has
 * to run before an end can be noticed.
 */
#include "video/video_preview.h"

#include "engine/input.h"
#include "engine/raw_image.h"
#include "engine/texture.h"
#include "engine/trace.h"
#include "platform/platform.h"
#include "platform/video_player.h"
#include "video/playlist_handler.h"
#include "video/set_video_buttons.h"
#include "video/video_button.h"
#include "video/video_player_manager.h"

void VideoPreview::Awake() {
  Instance = this;
  Input::onBackKey().Subscribe(this, &VideoPreview::OnBackKey);
}

void VideoPreview::OnDestroy() {
  Input::onBackKey().Unsubscribe(this, &VideoPreview::OnBackKey);
  // A newer instance may have replaced this one in Awake; its pointer must survive.
  if (Instance == this) Instance = nullptr;
}

void VideoPreview::Start() {
  if (player == nullptr) player = GetComponent<VideoPlayerManager>();
  if (projector == nullptr) projector = GetComponent<RawImage>();
  if (projector != nullptr) projector->SetEnabled(false);
  if (player != nullptr) {
    player->SetNormalizedTimeAction(
        Event<std::string, float, std::string>::Handler::Bind(this, &VideoPreview::TimeChange));
    player->SetMediaEndReached(Event<>::Handler::Bind(this, &VideoPreview::OnMediaEnd));
  }
}

void VideoPreview::PlayVideo(VideoButton* caller) {
  if (caller == nullptr || player == nullptr) return;
  if (!isVideoPlayerOpened) {
    isVideoPlayerOpened = true;
    Trace::Emit("player_opened");
  }
  // Set before the path is handed over, so an end reported from then on is matched to this video.
  currentVideo = caller;
  endHandled_ = false;
  if (projector != nullptr) projector->SetEnabled(true);
  Trace::Emit("video_started", {{"name", caller->identicalFileName}});
  player->SetVideoPath(caller->GetVideoFilePath());
}

void VideoPreview::ResetVideoPlayer() {
  if (player != nullptr) {
    player->Stop();
    player->EmptyPath();
  }
  // With no current video, a late end callback stops at the first check in HandleVideoEnd.
  currentVideo = nullptr;
  if (isVideoPlayerOpened) Trace::Emit("player_closed");
  isVideoPlayerOpened = false;
  if (projector != nullptr) {
    projector->SetEnabled(false);
    projector->texture.reset();
  }
  texture_.reset();
  if (SetVideoButtons::Instance != nullptr) SetVideoButtons::Instance->UnHighlightAll();
}

void VideoPreview::Update() {
  VideoPlayer* video = player != nullptr ? player->videoPlayer : nullptr;
  if (!isVideoPlayerOpened || video == nullptr || projector == nullptr) return;
  VideoFrame frame;
  // Without a new frame the last picture stays up.
  if (!video->TakeFrame(frame)) return;
  if (!texture_) texture_ = std::make_shared<Texture>(frame.width, frame.height);
  texture_->SetPixels(frame.width, frame.height, frame.pitch, PixelFormat::BGRX32,
                      std::move(frame.pixels));
  projector->texture = texture_;
}

void VideoPreview::TimeChange(std::string, float fraction, std::string) {
  // Acts slightly before the real end: a 200-second video moves on at 197 seconds.
  if (fraction >= 0.985f && player != nullptr && player->IsVideoPlaying()) HandleVideoEnd();
}

void VideoPreview::OnMediaEnd() {
  if (!endHandled_) HandleVideoEnd();
}

void VideoPreview::HandleVideoEnd() {
  if (currentVideo == nullptr || endHandled_) return;
  endHandled_ = true;
  // Must precede PlayVideo and ResetVideoPlayer, which both replace currentVideo.
  Trace::Emit("video_ended", {{"name", currentVideo->identicalFileName}});
  VideoButton* next =
      PlaylistHandler::Instance != nullptr ? PlaylistHandler::Instance->GetNextVideo(currentVideo) : nullptr;
  if (next == nullptr) {
    ResetVideoPlayer();
    return;
  }
  PlayVideo(next);
  if (SetVideoButtons::Instance != nullptr) SetVideoButtons::Instance->Highlight();
}

void VideoPreview::OnBackKey() {
  if (isVideoPlayerOpened) ResetVideoPlayer();
}
