#pragma once
// The short effects (click, plop, swooshes, sparkle) on a pool of audio sources that grows
// when every source is busy with another clip. The same clip restarts on the source already
// playing it instead of stacking. Effects follow the sounds setting. Main thread only.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <memory>
#include <vector>

class OtherAudioSources : public Component {
 public:
  static inline AppInstance<OtherAudioSources> Instance;

  std::shared_ptr<AudioClip> swoosh;
  std::shared_ptr<AudioClip> swoosh2;
  std::shared_ptr<AudioClip> button;
  std::shared_ptr<AudioClip> close;
  std::shared_ptr<AudioClip> plop;
  std::shared_ptr<AudioClip> magical;

  // Plays `clip` on the first source that is idle or already playing it, else on a new one.
  void PlayAudio(const std::shared_ptr<AudioClip>& clip);
  void PlayButtonClick() { PlayAudio(button); }
  void PlayPlopIn() { PlayAudio(plop); }
  // A popup closing makes no sound.
  void PlayCloseButtonClick() {}
  void PlaySwooshClick() { PlayAudio(swoosh); }
  void PlaySwoosh2Click() { PlayAudio(swoosh2); }
  void PlayMagicalSound() { PlayAudio(magical); }
  void Stop();
  static std::shared_ptr<AudioClip> GetRandomAudioClip(
      const std::vector<std::shared_ptr<AudioClip>>& clips);

  size_t PoolSize() const { return otherAudioSources.size(); }
  const std::vector<WeakRef<AudioSource>>& Pool() const { return otherAudioSources; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<WeakRef<AudioSource>> otherAudioSources;
};

// For scene controls and animations that play the common effects.
class PlaySound : public Component {
 public:
  void PlayClickSound();
  void PlaySwooshSound();
  void PlaySwoosh2Sound();
};

// Whether the sounds setting lets effects and prompts play (on when there is no setting).
bool SoundsAllowed();
