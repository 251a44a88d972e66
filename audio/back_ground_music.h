#pragma once
// The music under the menus: one looping track, started when the component first runs if the
// music setting is on, paused while a video plays or when the user turns music off. Every
// load of the main scene sets its volume. Main thread only.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <memory>

class BackGroundMusic : public Component {
 public:
  static inline AppInstance<BackGroundMusic> Instance;

  AudioSource* bgMusicSource = nullptr;
  std::shared_ptr<AudioClip> backgroundMusic;
  // 0 to 1.
  float mainSceneVolume = 0.5f;
  float appSceneVolume = 0.3f;

  void OnMainSceneLoad();
  void OnAppSceneLoad();
  void PauseBackGroundMusic();
  // Goes on where a pause left the track; a track never started starts from its beginning.
  void ResumeBackGroundMusic();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};
