#pragma once
// The desktop video player: libVLC 3 decodes a local file into a memory buffer (RV32,
// B,G,R,X) that the main thread takes with TakeFrame and uploads to the player's texture.
// Given the size the picture is shown at (SetShownSize), a picture larger than that comes
// scaled down to it in the same pass that converts the decoder's colours, so that it is
// copied to the screen unscaled and every copy on the way moves only what is shown. A
// smaller one keeps its own size: stretching it on the way to the screen costs less than
// scaling it up in the converter.
//
// Threads: every public operation is called on the main thread. libVLC starts on a thread of
// the player's own, so that making the player costs the caller nothing; the first operation
// that needs libVLC waits for that start (a few milliseconds), and the thread then goes on
// to load the plugins a first play needs (VlcPluginPreload). libVLC runs its frame
// callbacks on its video output thread and its events on its own threads; those only copy
// or swap the frame under a mutex and turn events into records on the main-thread queue.
// No libVLC function is ever called from inside one of its callbacks.

#include "engine/core/liveness.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video_player.h"

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;
struct libvlc_event_t;

class VlcVideoPlayer : public VideoPlayer {
 public:
  struct Options {
    // Real sound output (the desktop window); without it audio goes to a dummy output.
    bool sound = false;
    // Further libVLC command-line arguments.
    std::vector<std::string> extraArguments;
    // When set, asked instead of `sound`, on the player's start-up thread before libVLC
    // starts; it may wait (for the sound device to open, say).
    std::function<bool()> decideSound = nullptr;
    // Loads the plugins of a first play this long after libVLC has started: not at once,
    // as loading them competes for the dynamic loader with the program's own start-up.
    bool preloadPlugins = true;
    std::chrono::milliseconds preloadAfter{1000};
  };

  explicit VlcVideoPlayer(Options options);
  VlcVideoPlayer() : VlcVideoPlayer(Options{}) {}
  ~VlcVideoPlayer() override;
  VlcVideoPlayer(const VlcVideoPlayer&) = delete;
  VlcVideoPlayer& operator=(const VlcVideoPlayer&) = delete;

  // Whether libVLC started (waits for the start); without it every Play reports an error.
  bool IsAvailable() const;
  // Whether libVLC is at work in real time: opening, buffering or playing a media.
  bool IsBusy() const;

  void SetPath(const std::string& path) override { path_ = path; }
  const std::string& Path() const override { return path_; }
  void Play() override;
  void Pause() override;
  void Stop(bool clearVideoTexture) override;

  bool HasMedia() const override;
  bool IsPlaying() const override;
  int64_t Time() const override;
  int64_t Length() const override;
  void SetPosition(float fraction) override;

  bool TakeFrame(VideoFrame& frame) override;
  void SetShownSize(int width, int height) override;

  // The size libVLC is asked to deliver pictures at: a track of `width` x `height` pixels,
  // each `sarNum`/`sarDen` as wide as high (0 for square), fitted with its shape kept inside
  // a `boxWidth` x `boxHeight` box (none: 0 x 0), inside its own size and inside `maxSide`.
  struct Size {
    unsigned width = 0;
    unsigned height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };
  static Size PictureSize(unsigned width, unsigned height, unsigned sarNum, unsigned sarDen,
                          unsigned boxWidth, unsigned boxHeight, unsigned maxSide);

 private:
  enum class MediaState { NONE, PARSING, OPEN, FAILED };
  enum class EventKind { PARSED, PLAYING, END_REACHED, ERROR };

  // The start-up thread.
  void Start(Options options);
  // Main thread: returns once the start-up thread has made (or failed to make) the player.
  void WaitStarted() const;

  // libVLC callbacks, on libVLC's threads.
  static void OnVlcEvent(const libvlc_event_t* event, void* data);
  static unsigned OnFormat(void** opaque, char* chroma, unsigned* width, unsigned* height,
                           unsigned* pitches, unsigned* lines);
  static void* OnLock(void* opaque, void** planes);
  static void OnDisplay(void* opaque, void* picture);
  void PostEvent(EventKind kind, int status);
  // Whether displays stop counting as new frames after the next one (see holdingPicture_).
  void HoldPicture(bool hold);

  // Main thread.
  void HandleEvent(EventKind kind, int status);
  void HandleParsed(int status);
  void OpenMedia();
  void CloseMedia();
  void Fail(const std::string& message);
  void PostError(const std::string& message);

  // Guards the records libVLC's threads post; they are dropped once the player is gone.
  Liveness lifetime_;
  // Bumped whenever the media is replaced, restarted or stopped; records of an older
  // generation are dropped. Written on the main thread, read by libVLC's threads.
  std::atomic<uint64_t> generation_{0};

  // Written by the start-up thread before it signals `started_`; read on the main thread
  // only after WaitStarted.
  std::thread startThread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex startMutex_;
  mutable std::condition_variable startedChanged_;
  bool started_ = false;            // guarded by startMutex_
  mutable bool startSeen_ = false;  // main thread: started_ was seen true
  libvlc_instance_t* instance_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  libvlc_media_t* media_ = nullptr;
  MediaState state_ = MediaState::NONE;
  std::string path_;
  std::string openedPath_;
  bool paused_ = false;
  // Milliseconds, from parsing; used while the player does not know it yet.
  int64_t parsedLength_ = 0;

  // The video track's size from parsing: decoders offer a padded height to the format
  // callback, and accepting it would stretch the picture. 0 while unknown.
  std::atomic<unsigned> trackWidth_{0};
  std::atomic<unsigned> trackHeight_{0};
  std::atomic<unsigned> trackSarNum_{0};
  std::atomic<unsigned> trackSarDen_{0};
  // The box the pictures are shown in (SetShownSize), read by the format callback.
  std::atomic<unsigned> shownWidth_{0};
  std::atomic<unsigned> shownHeight_{0};

  // Frame buffers, guarded by frameMutex_. libVLC writes into decode_ between lock and
  // display; display swaps it with ready_, TakeFrame swaps ready_ with the caller's pixels.
  // Both always hold pitch * height bytes of the current format. Freed only after the
  // player is stopped and released.
  std::mutex frameMutex_;
  std::vector<uint8_t> decode_;
  std::vector<uint8_t> ready_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int framePitch_ = 0;
  bool frameReady_ = false;
  bool clearFrame_ = false;
  // Paused, libVLC shows the picture it holds again and again (some 14 times a second):
  // after the first display since the pause (or a seek while paused) those are no new frame.
  bool holdingPicture_ = false;
  bool pictureHeld_ = false;
};
