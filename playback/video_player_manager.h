#pragma once
// The thin layer between the player screen and the video player service: opens a path and
// plays it, pauses, stops, formats the current time and the length as "MM:SS", and while a
// video plays reports (time text, played fraction, length text) once a second to its
// subscribers. Main thread only; the player service delivers its events there.

#include "engine/core/event.h"
#include "engine/core/object.h"

#include <functional>
#include <string>

class VideoPlayer;

class VideoPlayerManager : public Component {
 public:
  // The player service, taken from the installed services when the adapter is created.
  VideoPlayer* videoPlayer = nullptr;
  Event<> onEndReached;
  Event<> onPlayerStarted;
  Event<> onPrepared;
  // The once-a-second time report: current time text, played fraction, length text.
  Event<std::string, float, std::string> normalizedValues;
  // The time report may go on; set when playback starts, cleared by pause, stop and end.
  bool shouldCalculate = false;

  // Opens the path afresh (a media open before is closed, even at the same path), tells the
  // started subscribers, then plays from the beginning.
  void SetVideoPath(const std::string& caller);
  void EmptyPath();
  void Play();
  void Pause();
  // Stops with the picture cleared.
  void Stop();
  // Media is open and playing.
  bool IsVideoPlaying() const;
  // Jumps to the fraction `sliderPos` of the length; nothing without open media.
  void Seek(float sliderPos);
  // "MM:SS" of the play time and of the length; "00:00" without media.
  std::string CurrentTime() const;
  std::string GetTotalSeconds() const;

  // Subscriptions. A list never drops a subscriber; subscribing the same method of the same
  // object again is ignored, so a screen that subscribes each time it is enabled still gets
  // one report per second.
  void SetNormalizedTimeAction(Event<std::string, float, std::string>::Handler handler);
  void SetNormalizedTimeAction(std::function<void(std::string, float, std::string)> handler);
  void SetPrepared(Event<>::Handler handler);
  void SetPrepared(std::function<void()> handler);
  void SetPlayerStartedAction(Event<>::Handler handler);
  void SetPlayerStartedAction(std::function<void()> handler);
  void SetMediaEndReached(Event<>::Handler handler);
  void SetMediaEndReached(std::function<void()> handler);

  // "MM:SS" of a span of `seconds`: whole hours are dropped (3725 gives "02:05").
  static std::string GetTimeFromSeconds(int seconds);
  // Played fraction: time over length; 0 while the length is unknown.
  float GetCurrentSliderValue() const;

  static constexpr const char* TIME_REPORT_ROUTINE = "TimeReport";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnPathPrepared();
  void OnPlaying();
  void OnEndOfMedia();
  Routine TimeReport();
  bool HasMedia() const;
  // Connects or disconnects the player's event slots.
  void Attach();
  void Detach();

  bool attached_ = false;
};
