/*
 * Drives the page's video element and turns its numbered events into the player's callbacks. Each
 * opened media gets a new generation number, which the page sends back with its events; Stop and
 * the destructor raise it too, so late events no longer match. Callbacks run from the main
 * thread's queue, not inside the browser's call, while pictures are fetched by TakeFrame, which
 * compares the page's picture count with the last one seen.
 */
#include "platform/web/web_video_player.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/web/web_video_calls.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The player that receives the page's events: the one made last, or null once that one is gone.
WebVideoPlayer* current = nullptr;

// What the page reports, by the number it passes.
enum EventKind { PREPARED = 0, PLAYING = 1, ENDED = 2, FAILED = 3, FRAME = 4 };

}  // namespace

WebVideoPlayer::WebVideoPlayer(const std::string& dataDir, const std::string& videosFolder,
                               const ImageHandle& imageHandle) {
  current = this;
  int id = rb_web_video_start(dataDir.c_str(), videosFolder.c_str());
  if (imageHandle) image_ = imageHandle(id);
}

WebVideoPlayer::~WebVideoPlayer() {
  rb_web_video_stop(++generation_, 1);
  // A newer player may already have taken the place, and it must stay.
  if (current == this) current = nullptr;
}

void WebVideoPlayer::Play() {
  if (path_.empty()) {
    Debug::LogWarning("video player: play without a path");
    return;
  }
  // Only a new path, or a player without media, opens the file; after Pause or the end, the same
  // media just plays on from the page's element.
  if (!hasMedia_ || openedPath_ != path_) {
    openedPath_ = path_;
    hasMedia_ = true;
    ++generation_;
    // Pictures of the media before are not this one's.
    int size[2] = {0, 0};
    framesSeen_ = rb_web_video_frames(size);
    rb_web_video_open(generation_, path_.c_str());
  } else if (playing_) {
    return;
  }
  playing_ = true;
  rb_web_video_play();
}

void WebVideoPlayer::Pause() {
  playing_ = false;
  if (hasMedia_) rb_web_video_pause();
}

void WebVideoPlayer::Stop(bool clearVideoTexture) {
  playing_ = false;
  hasMedia_ = false;
  openedPath_.clear();
  // If generation 4 was playing, it is now 5, and an event of 4 still in the queue is dropped on
  // delivery.
  rb_web_video_stop(++generation_, clearVideoTexture ? 1 : 0);
}

int64_t WebVideoPlayer::Time() const {
  return hasMedia_ ? std::llround(rb_web_video_time()) : -1;
}

int64_t WebVideoPlayer::Length() const {
  return hasMedia_ ? std::llround(rb_web_video_length()) : -1;
}

void WebVideoPlayer::SetPosition(float fraction) {
  // A NaN has to be turned away here, since clamp would let it through.
  if (!hasMedia_ || !std::isfinite(fraction)) return;
  rb_web_video_seek(std::clamp(fraction, 0.0f, 1.0f));
}

bool WebVideoPlayer::TakeFrame(VideoFrame& frame) {
  if (!hasMedia_) return false;
  int size[2] = {0, 0};
  int frames = rb_web_video_frames(size);
  // An unchanged count means no new picture; a size of 0 means there is none to show yet.
  if (frames == framesSeen_ || size[0] <= 0 || size[1] <= 0) return false;
  framesSeen_ = frames;
  frame.width = size[0];
  frame.height = size[1];
  frame.pitch = 0;
  frame.pixels.clear();
  // The picture is passed as the canvas's image, so no pixels are copied and the buffer stays
  // empty.
  frame.native = image_;
  return true;
}

void WebVideoPlayer::OnEvent(int generation, int kind) {
  if (current) current->Event(generation, kind);
}

void WebVideoPlayer::Event(int generation, int kind) {
  if (generation != generation_) return;
  // Delivered from the queue, and only while the media is still the one they belong to.
  auto post = [generation](std::function<void(WebVideoPlayer&)> deliver) {
    MainThread::Post([generation, deliver = std::move(deliver)] {
      // Checked again here because a Stop, a new Play or the destructor may have run since the
      // event was queued.
      if (current && current->generation_ == generation) deliver(*current);
    });
  };
  switch (kind) {
    case PREPARED:
      post([](WebVideoPlayer& p) {
        if (p.onPathPrepared) p.onPathPrepared(p.openedPath_);
      });
      break;
    case PLAYING:
      post([](WebVideoPlayer& p) {
        if (p.onPlaying) p.onPlaying();
      });
      break;
    case ENDED:
      playing_ = false;
      post([](WebVideoPlayer& p) {
        if (p.onEndReached) p.onEndReached();
      });
      break;
    case FAILED: {
      // The text is read now and captured by value, so the posted callback does not depend on the
      // page's later state.
      char* text = rb_web_video_error();
      std::string message = text ? text : "the video cannot be played";
      std::free(text);
      playing_ = false;
      // Without media the next Play opens the file again, even for the same path.
      hasMedia_ = false;
      post([message](WebVideoPlayer& p) {
        if (p.onError) p.onError(message);
      });
      break;
    }
    case FRAME:
      // Wakes the frame loop once for the pictures that arrived since the last frame.
      if (framePending_) break;
      framePending_ = true;
      MainThread::Post([] {
        if (current) current->framePending_ = false;
      });
      break;
    default:
      break;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void rb_web_video_event(int generation, int kind) {
  WebVideoPlayer::OnEvent(generation, kind);
}
