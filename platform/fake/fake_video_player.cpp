/*
 * Simulates playback as a small state machine over a media clock. Play() opens the path set by
 * SetPath() or resumes the open one, Advance() moves the clock, and TakeFrame() paints a picture
 * from it. Callbacks are not called directly: PostEvent() queues them stamped with the current
 * generation, and opening or stopping a media raises the generation so that older events are
 * dropped.
 */
#include "platform/fake/fake_video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

FakeVideoPlayer::FakeVideoPlayer() = default;

FakeVideoPlayer::~FakeVideoPlayer() = default;

void FakeVideoPlayer::SetMediaLength(const std::string& path, int64_t lengthMs) {
  lengths_[path] = std::max<int64_t>(0, lengthMs);
}

void FakeVideoPlayer::SetMissing(const std::string& path) {
  missing_.insert(path);
}

void FakeVideoPlayer::Advance(int64_t ms) {
  if (!hasMedia_ || !playing_ || ms <= 0) return;
  timeMs_ = std::min(timeMs_ + ms, lengthMs_);
  frameDirty_ = true;
  if (timeMs_ >= lengthMs_) {
    // Cleared here so the end is reported once: the next Advance() returns at the top.
    playing_ = false;
    PostEvent([](FakeVideoPlayer& p) {
      if (p.onEndReached) p.onEndReached();
    });
  }
}

void FakeVideoPlayer::SetPath(const std::string& path) {
  path_ = path;
}

void FakeVideoPlayer::Play() {
  if (path_.empty()) {
    Debug::LogWarning("video player: play without a path");
    return;
  }
  if (!hasMedia_ || openedPath_ != path_) {
    openedPath_ = path_;
    playing_ = false;
    // Raised before anything is posted: events of the previous media go stale while the ones below
    // carry the new number.
    ++generation_;
    // hasMedia_ is false after this failure, so another Play() of the same path tries again and
    // reports again.
    if (missing_.count(path_)) {
      hasMedia_ = false;
      std::string message = "cannot open " + path_;
      PostEvent([message](FakeVideoPlayer& p) {
        if (p.onError) p.onError(message);
      });
      return;
    }
    auto length = lengths_.find(path_);
    lengthMs_ = length == lengths_.end() ? DEFAULT_LENGTH_MS : length->second;
    timeMs_ = 0;
    hasMedia_ = true;
    frameDirty_ = true;
    std::string path = path_;
    PostEvent([path](FakeVideoPlayer& p) {
      if (p.onPathPrepared) p.onPathPrepared(path);
    });
  } else if (playing_) {
    return;
  } else if (timeMs_ >= lengthMs_) {
    // Play after the end starts over, as a real player does.
    timeMs_ = 0;
    frameDirty_ = true;
  }
  playing_ = true;
  PostEvent([](FakeVideoPlayer& p) {
    if (p.onPlaying) p.onPlaying();
  });
}

void FakeVideoPlayer::Pause() {
  // Keeps the media, the clock and the generation: Play() resumes from here, and events already
  // queued still arrive.
  playing_ = false;
}

void FakeVideoPlayer::Stop(bool clearVideoTexture) {
  playing_ = false;
  hasMedia_ = false;
  openedPath_.clear();
  ++generation_;
  if (clearVideoTexture) clearFrame_ = true;
}

void FakeVideoPlayer::SetPosition(float fraction) {
  if (!hasMedia_ || !std::isfinite(fraction)) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // A fraction of 0.5 in a 20000 ms media gives 10000. Seeking to 1 doesn't end playback by
  // itself; the next Advance() while playing does.
  timeMs_ = static_cast<int64_t>(fraction * static_cast<float>(lengthMs_));
  frameDirty_ = true;
}

bool FakeVideoPlayer::TakeFrame(VideoFrame& frame) {
  // Gives one picture per change. A requested clear wins over the media frame and works without a
  // media.
  if (!clearFrame_ && !(hasMedia_ && frameDirty_)) return false;
  frame.width = FRAME_WIDTH;
  frame.height = FRAME_HEIGHT;
  frame.pitch = FRAME_WIDTH * 4;
  frame.pixels.resize(static_cast<size_t>(frame.pitch) * FRAME_HEIGHT);
  if (clearFrame_) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), uint8_t{0});
  } else {
    // A grey level that follows the media time, never black.
    auto level = static_cast<uint8_t>(64 + (timeMs_ / 100) % 192);
    // The level steps every 100 ms and wraps after 192 steps: 0 ms gives 64, 19100 ms gives 255,
    // 19200 ms gives 64 again.
    for (size_t i = 0; i < frame.pixels.size(); i += 4) {
      frame.pixels[i] = frame.pixels[i + 1] = frame.pixels[i + 2] = level;
      frame.pixels[i + 3] = 255;
    }
  }
  clearFrame_ = false;
  frameDirty_ = false;
  return true;
}

void FakeVideoPlayer::PostEvent(std::function<void(FakeVideoPlayer&)> event) {
  lifetime_.Post([this, generation = generation_, event = std::move(event)] {
    if (generation_ == generation) event(*this);
  });
}
