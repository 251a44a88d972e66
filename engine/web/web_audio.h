#pragma once
// Sound through WebAudio. A clip's file is fetched from beside the page and decoded the first
// time it is played; its length is known before (from the page's list of sound lengths), so
// that nothing waits for a sound. Browsers keep sound off until the page's first gesture:
// what is asked before plays from then on. Main thread only.

#include "engine/audio/audio_clip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class WebAudio : public AudioLoader, public AudioOutput {
 public:
  // `urlOf` gives a sound's address relative to the page and `lengthOf` its length in
  // seconds (negative when it is not known) for a logical asset name.
  WebAudio(std::function<std::string(const std::string&)> urlOf,
           std::function<double(const std::string&)> lengthOf);

  std::shared_ptr<AudioClip> LoadClip(const std::string& name) override;

  int OpenVoice() override;
  void CloseVoice(int voice) override;
  void Play(int voice, AudioClip& clip, bool loop, float volume, bool music) override;
  void SetVolume(int voice, float volume) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;

 private:
  std::function<std::string(const std::string&)> urlOf_;
  std::function<double(const std::string&)> lengthOf_;
  int nextVoice_ = 1;
};
