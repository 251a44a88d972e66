#pragma once
// A video player that plays nothing: a media of a set length runs on a clock that the test
// (or the engine's frame) moves with Advance. Events go through MainThread::Post like the
// desktop player's, so whoever drives it must drain the queue (MainThread::Drain()) before
// the callbacks run. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/liveness.h"
#include "platform/video_player.h"

class FakeVideoPlayer : public VideoPlayer {
 public:
  static constexpr int64_t DEFAULT_LENGTH_MS = 20000;
  static constexpr int FRAME_WIDTH = 16;
  static constexpr int FRAME_HEIGHT = 9;

  FakeVideoPlayer();
  ~FakeVideoPlayer() override;

  // Scripting.
  void SetMediaLength(const std::string& path, int64_t lengthMs);
  // Play of this path reports an error instead of opening it.
  void SetMissing(const std::string& path);
  // Moves the media clock while playing; reaching the length ends playback.
  void Advance(int64_t ms);
  // Time() reports the clock only in whole steps of `ms` (as a player that updates its time a
  // few times a second does); 1 reports every millisecond.
  void SetTimeReportStep(int64_t ms) { reportStepMs_ = ms > 0 ? ms : 1; }

  void SetPath(const std::string& path) override;
  const std::string& Path() const override { return path_; }
  void Play() override;
  void Pause() override;
  void Stop(bool clearVideoTexture) override;

  bool HasMedia() const override { return hasMedia_; }
  bool IsPlaying() const override { return hasMedia_ && playing_; }
  int64_t Time() const override { return hasMedia_ ? timeMs_ / reportStepMs_ * reportStepMs_ : -1; }
  int64_t Length() const override { return hasMedia_ ? lengthMs_ : -1; }
  void SetPosition(float fraction) override;

  bool TakeFrame(VideoFrame& frame) override;
  // Kept for the test to read; the pictures stay FRAME_WIDTH x FRAME_HEIGHT.
  void SetShownSize(int width, int height) override {
    shownWidth = width;
    shownHeight = height;
  }
  int shownWidth = 0;
  int shownHeight = 0;

 private:
  void PostEvent(std::function<void(FakeVideoPlayer&)> event);

  Liveness lifetime_;
  // Bumped when a media is opened or stopped: its queued events are then dropped.
  uint64_t generation_ = 0;
  std::map<std::string, int64_t> lengths_;
  std::set<std::string> missing_;
  std::string path_;
  std::string openedPath_;
  bool hasMedia_ = false;
  bool playing_ = false;
  int64_t timeMs_ = 0;
  int64_t lengthMs_ = 0;
  int64_t reportStepMs_ = 1;
  bool frameDirty_ = false;
  bool clearFrame_ = false;
};
