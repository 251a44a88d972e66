#pragma once
// Short recorded voice prompts on a source of their own: a greeting at start (a special one
// in the first session) and one prompt per app event. Starting a prompt cuts the running one
// off: at most one prompt sequence (routine "PlayAudioClips") and one word-by-word sequence
// ("PlayWordPlayAudioClips") at a time. Sounds off: nothing plays. Main thread only.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <memory>
#include <string>
#include <vector>

class Talker : public Component {
 public:
  using Clips = std::vector<std::shared_ptr<AudioClip>>;

  static Talker* Instance() { return _instance; }

  Clips onAppOpened;
  Clips onAppOpenedFirstTime;
  Clips onVideoDownload;
  Clips onExitingApp;
  Clips onParentalControlsOpen;
  Clips onUpdateAvailable;
  Clips onNoInternetConnection;
  Clips onRateUsShown;
  // Said when the day's watch time is used up and the player closes.
  Clips onWatchLimitReached;
  // Said when bedtime has come and the player closes.
  Clips onBedtime;
  std::shared_ptr<AudioClip> moreCoolApps;
  AudioSource* audioSource = nullptr;
  // Seconds of silence after each clip of a sequence.
  float delaybetweenClips = 0.3f;

  void PlayOnAppOpenedFirstTime();
  void PlayOnAppOpened();
  void PlayOnVideoDownload();
  void PlayOnNoInternetConnection();
  void PlayOnParentalControlsOpened();
  void PlayOnUpdateAvailable();
  void PlayOnExitingApp();
  void PlayMoreAppsAudio();
  void PlayOnRateUsShown();
  void PlayOnWatchLimitReached();
  void PlayOnBedtime();
  // Only stops the running prompt sequence.
  void PlayOnMainSceneOpened();

  void PlayAudio(std::shared_ptr<AudioClip> clip);
  void PlayAudio(Clips clips);
  // Each clip 0.8 s after the previous one, cutting it off.
  void PlayWordplayObjectName(Clips clips);
  // Stops the prompt sequence and the source, and clears its clip.
  void Stop();
  static std::shared_ptr<AudioClip> GetRandomAudioClip(const Clips& clips);

  static constexpr const char* PROMPT_ROUTINE = "PlayAudioClips";
  static constexpr const char* WORD_ROUTINE = "PlayWordPlayAudioClips";
  static constexpr double WORD_INTERVAL = 0.8;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // `prompt` names what is said, for the trace.
  void StartSequence(std::string prompt, Clips clips);
  void StartSingle(std::string prompt, std::shared_ptr<AudioClip> clip);
  Routine PlayAudioClips(std::string prompt, Clips clips);
  Routine PlayAudioClip(std::string prompt, std::shared_ptr<AudioClip> clip);
  Routine PlayWordPlayAudioClips(Clips clips);

  static inline AppInstance<Talker> _instance;
};
