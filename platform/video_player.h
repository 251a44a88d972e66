#pragma once
// The video player component: opens a local media file by path, decodes it and draws it
// into a picture that the player screen shows. Every event is delivered on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One decoded picture, B,G,R,X bytes per pixel, rows of `pitch` bytes; or, from a player
// whose pictures stay with the platform (a browser's video element), no pixels and the
// backend's handle of the picture in `native`, which the video texture keeps.
struct VideoFrame {
  int width = 0;
  int height = 0;
  int pitch = 0;
  std::vector<uint8_t> pixels;
  std::shared_ptr<void> native;
};

class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;

  // The location of the media to open; the empty string means none.
  virtual void SetPath(const std::string& path) = 0;
  virtual const std::string& Path() const = 0;
  // Opens the media at the path if needed and starts or resumes playback.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Stops playback; with clearVideoTexture the picture goes black.
  virtual void Stop(bool clearVideoTexture) = 0;

  // Whether media is open (the "opened media" of the reads below).
  virtual bool HasMedia() const = 0;
  virtual bool IsPlaying() const = 0;
  // Milliseconds from the start; -1 without media.
  virtual int64_t Time() const = 0;
  // Milliseconds; -1 without media, 0 while still unknown.
  virtual int64_t Length() const = 0;
  // Sets the playback position as a fraction 0 to 1 of the length.
  virtual void SetPosition(float fraction) = 0;

  // The newest decoded picture, when it changed since the last call. Main thread.
  virtual bool TakeFrame(VideoFrame& frame) = 0;
  // The box, in the target's pixels, that the picture is shown in. A player that scales its
  // pictures itself delivers them fitted inside it (their shape kept), so that they are shown
  // without scaling; 0 x 0 asks for the media's own size. Takes effect when a media's
  // pictures start. Main thread.
  virtual void SetShownSize(int width, int height) {
    (void)width;
    (void)height;
  }

  std::function<void(const std::string& path)> onPathPrepared;
  std::function<void()> onPlaying;
  std::function<void()> onEndReached;
  std::function<void(const std::string& message)> onError;
};
