#pragma once
// A player of one clip at a time. Where the sound is (its time, whether it is playing) is
// kept on the engine clock in unscaled seconds, the same with a sound device or without: a
// clip of 1.5 s is playing for 1.5 s after Play, then stops unless it loops. Main thread only.

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

#include <algorithm>
#include <memory>

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  // 0 to 1; applied to a playing sound within the frame.
  float volume = 1.0f;
  bool mute = false;
  // Starts the clip when the source is enabled the first time.
  bool playOnAwake = false;
  // Streamed from its file instead of decoded; one music source sounds at a time.
  bool music = false;

  // Starts the clip from its beginning (restarts it when already playing).
  void Play();
  // Holds the sound where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  void Stop();

  // True from Play until the clip ends or is stopped, false while paused.
  bool isPlaying() const;
  // Seconds into the clip; 0 when stopped.
  double time() const;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  double Elapsed() const;
  bool Ended() const;
  void Settle();
  bool Frozen() const { return paused_ || appPaused_; }
  void Freeze();
  void Thaw();
  AudioOutput* VoiceOutput();
  // What every output is given: 0 when muted, else `volume` within 0..1.
  float EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

  bool playing_ = false;
  bool paused_ = false;     // by Pause
  bool appPaused_ = false;  // by the application going to the background
  double startedAt_ = 0.0;  // unscaled time at which time() was 0
  double heldAt_ = 0.0;     // elapsed seconds frozen while paused
  AudioClip* playingClip_ = nullptr;
  std::shared_ptr<AudioClip> playingRef_;
  float appliedVolume_ = -1.0f;
  int voice_ = 0;
  unsigned voiceGeneration_ = 0;
};
