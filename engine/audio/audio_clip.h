#pragma once
// Sounds. A clip is decoded once, when first played, and shared by every source that plays
// it; clips are loaded by logical asset name ("sound.click") through the installed
// AudioLoader and kept for the run. Playback goes to the installed AudioOutput; with none
// installed sources play silently on the clock. Main thread only.

#include <memory>
#include <string>

class AudioClip {
 public:
  AudioClip(std::string clipName, double clipLength)
      : name(std::move(clipName)), length(clipLength) {}
  virtual ~AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // A clip with a length and no sound of its own (tests, silent runs).
  static std::shared_ptr<AudioClip> Create(const std::string& name, double length);
  // The clip for a logical asset name, loaded once; null (and logged once) when it cannot be.
  static std::shared_ptr<AudioClip> Load(const std::string& name);

  const std::string name;
  // Seconds.
  const double length;
};

// Turns a logical asset name into a decoded clip (the backend's decoder).
class AudioLoader {
 public:
  virtual ~AudioLoader() = default;
  // Null when the asset is unknown or cannot be decoded; the reason is logged by the loader.
  virtual std::shared_ptr<AudioClip> LoadClip(const std::string& name) = 0;
};

// Where sources send their sound. A voice is one source's channel, open while it lives.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual int OpenVoice() = 0;
  virtual void CloseVoice(int voice) = 0;
  // Starts `clip` on `voice` from its beginning; a music voice streams from the file.
  virtual void Play(int voice, AudioClip& clip, bool loop, float volume, bool music) = 0;
  // 0 (silent) to 1.
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
};

namespace Audio {

// Not owned; null uninstalls. Changing the loader empties the clip cache.
void SetLoader(AudioLoader* loader);
AudioLoader* Loader();
void SetOutput(AudioOutput* output);
AudioOutput* Output();
// Changes whenever the output is replaced: a voice belongs to the output it was opened on.
unsigned OutputGeneration();
// Forgets every cached clip (sources keep the ones they hold).
void ClearCache();

}  // namespace Audio
