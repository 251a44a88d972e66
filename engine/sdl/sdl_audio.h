#pragma once
// Sound through SDL_mixer: loads clips (AudioLoader: a clip's length at once, its samples
// when it is first played) and plays them (AudioOutput), one mixer channel per audio source
// and Mix_Music streaming for a music source. Without a sound device (headless, or a desktop
// that has none) it opens SDL's dummy driver so clips still load and have their lengths, and
// reports itself silent: then install it as the loader only, and sources play silently on
// the clock. Main thread only.

#include "engine/audio/audio_clip.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SdlAudio : public AudioLoader, public AudioOutput {
 public:
  // Maps a logical asset name to a file path ("" when unknown).
  using PathResolver = std::function<std::string(const std::string& name)>;

  // `silent` asks for no sound at all (headless runs). Names resolve through the asset
  // manifest (Assets::PathOf) unless `resolve` is given.
  explicit SdlAudio(bool silent, PathResolver resolve = nullptr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when not even the dummy driver opened: clips cannot be decoded.
  bool IsOpen() const { return *open_; }
  // True when nothing is heard (asked for, or no sound device).
  bool IsSilent() const { return silent_; }

  std::shared_ptr<AudioClip> LoadClip(const std::string& name) override;

  int OpenVoice() override;
  void CloseVoice(int voice) override;
  void Play(int voice, AudioClip& clip, bool loop, float volume, bool music) override;
  void SetVolume(int voice, float volume) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;

 private:
  bool OpenMixer();

  PathResolver resolve_;
  bool silent_;
  // Shared with the clips: a clip frees its decoded data only while the mixer is open.
  std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
  int frequency_ = 0;
  int channels_ = 0;
  int bytesPerSample_ = 0;
  int channelCount_ = 0;
  std::vector<int> freeChannels_;
  int musicVoice_ = 0;  // the voice whose clip Mix_Music is playing; 0 for none
};
