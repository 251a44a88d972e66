/*
 * Tracks playback by clock arithmetic and makes the output follow. While running, the elapsed time
 * is now minus startedAt_; while frozen it is heldAt_, and Freeze and Thaw convert between the
 * two. Pause and the application's pause are separate flags, and the clock runs only when both are
 * clear. Update calls Settle to pass on endings, clip changes and volume. VoiceOutput opens the
 * voice on first need.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

void AudioSource::Play() {
  if (!clip) {
    Debug::Log("audio source on '{}' has no clip to play", gameObject() ? gameObject()->name : "");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning("cannot play a disabled audio source ('{}')",
                      gameObject() ? gameObject()->name : "");
    return;
  }
  playing_ = true;
  paused_ = false;
  startedAt_ = Time::unscaledTime();
  heldAt_ = 0.0;
  playingClip_ = clip.get();
  // Keeps the sounding clip alive when `clip` is reassigned, so playingClip_ stays valid for
  // Settle to compare.
  playingRef_ = clip;
  if (AudioOutput* out = VoiceOutput()) {
    appliedVolume_ = EffectiveVolume();
    out->Play(voice_, *clip, loop, appliedVolume_, music);
    // Started in the background, the sound is held at 0 until the application returns.
    if (appPaused_) out->Pause(voice_);
  }
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  // A clip that has ended or been replaced is stopped here, not paused.
  Settle();
  if (!playing_) return;
  // Must come before the flag is set: once frozen, Elapsed returns heldAt_ and the running time
  // would be lost.
  Freeze();
  paused_ = true;
  if (!appPaused_) {
    if (AudioOutput* out = VoiceOutput()) out->Pause(voice_);
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Must follow the clearing of the flag, and does nothing while the application is still paused.
  // Held at 2 s and resumed at clock 10, startedAt_ becomes 8.
  Thaw();
  if (!appPaused_) {
    if (AudioOutput* out = VoiceOutput()) out->Resume(voice_);
  }
}

void AudioSource::Stop() {
  bool was = playing_;
  playing_ = false;
  paused_ = false;
  heldAt_ = 0.0;
  playingClip_ = nullptr;
  playingRef_.reset();
  if (was) {
    if (AudioOutput* out = VoiceOutput()) out->Stop(voice_);
  }
}

bool AudioSource::isPlaying() const {
  return playing_ && !Frozen() && !Ended();
}

double AudioSource::time() const {
  if (!playing_ || Ended()) return 0.0;
  double elapsed = Elapsed();
  double length = playingClip_ ? playingClip_->length : 0.0;
  // A 1.5 s loop with 4 s elapsed is 1 s into its third pass.
  if (loop && length > 0.0) return std::fmod(elapsed, length);
  return std::min(elapsed, length);
}

double AudioSource::Elapsed() const {
  if (!playing_) return 0.0;
  if (Frozen()) return heldAt_;
  return std::max(0.0, Time::unscaledTime() - startedAt_);
}

bool AudioSource::Ended() const {
  if (!playing_ || loop || !playingClip_) return false;
  // A microsecond of slack so that frame times summed in floating point end on the frame.
  return Elapsed() >= playingClip_->length - 1e-6;
}

void AudioSource::Freeze() {
  if (!Frozen()) heldAt_ = Elapsed();
}

void AudioSource::Thaw() {
  if (!Frozen()) startedAt_ = Time::unscaledTime() - heldAt_;
}

// Brings the output in line with the clock and the fields: an ended clip stops its voice, a
// clip replaced while playing stops the old sound, a new volume reaches the sound.
void AudioSource::Settle() {
  if (!playing_) return;
  if (Ended() || clip.get() != playingClip_) {
    Stop();
    return;
  }
  float wanted = EffectiveVolume();
  if (wanted != appliedVolume_) {
    appliedVolume_ = wanted;
    if (AudioOutput* out = VoiceOutput()) out->SetVolume(voice_, wanted);
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  Settle();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
  // A voice from a replaced output is not closed on the new one, where its number could mean
  // another voice.
  if (voiceGeneration_ == Audio::OutputGeneration() && Audio::Output()) {
    Audio::Output()->CloseVoice(voice_);
  }
  voiceGeneration_ = 0;
}

void AudioSource::OnApplicationPause(bool paused) {
  // Ignores repeated notices.
  if (paused == appPaused_) return;
  AudioOutput* out = playing_ ? VoiceOutput() : nullptr;
  if (paused) {
    Freeze();
    appPaused_ = true;
    if (out && !paused_) out->Pause(voice_);
  } else {
    appPaused_ = false;
    // If Pause also holds the sound, the clock stays frozen until UnPause.
    Thaw();
    if (out && !paused_) out->Resume(voice_);
  }
}

AudioOutput* AudioSource::VoiceOutput() {
  AudioOutput* out = Audio::Output();
  if (!out) return nullptr;
  // Also true on first use, since voiceGeneration_ starts at 0.
  if (voiceGeneration_ != Audio::OutputGeneration()) {
    voice_ = out->OpenVoice();
    voiceGeneration_ = Audio::OutputGeneration();
  }
  return out;
}
