#pragma once
// An audio loader for tests: every name is a silent clip of `length` seconds (or the length
// set for that name), so scenes built in tests have their sounds and prompts.

#include "engine/audio/audio_clip.h"

#include <map>
#include <memory>
#include <string>

class SilentAudio : public AudioLoader {
 public:
  explicit SilentAudio(double length = 1.0) : length_(length) { Audio::SetLoader(this); }
  ~SilentAudio() override {
    if (Audio::Loader() == this) Audio::SetLoader(nullptr);
  }
  SilentAudio(const SilentAudio&) = delete;
  SilentAudio& operator=(const SilentAudio&) = delete;

  void SetLength(const std::string& name, double length) { lengths_[name] = length; }

  std::shared_ptr<AudioClip> LoadClip(const std::string& name) override {
    auto found = lengths_.find(name);
    return AudioClip::Create(name, found == lengths_.end() ? length_ : found->second);
  }

 private:
  double length_;
  std::map<std::string, double> lengths_;
};
