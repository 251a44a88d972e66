/*
 * Start readies the source, plays it if the setting allows, then subscribes to main scene loads.
 * Pausing and resuming act on the same source without reading the setting, so the caller decides
 * whether music is wanted.
 */
#include "audio/back_ground_music.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/scene_delegates.h"
#include "foundation/user_settings.h"

void BackGroundMusic::Awake() {
  Instance = this;
}

void BackGroundMusic::OnDestroy() {
  // subscribed_ is still false if Start never ran or found no SceneDelegates, and then there is
  // nothing to undo.
  if (subscribed_ && SceneDelegates::Instance) {
    SceneDelegates::Instance->UnsubscribeMainScene(this, &BackGroundMusic::OnMainSceneLoad);
  }
  // Another component may have taken Instance in its Awake; clearing it then would hide the live
  // one.
  if (Instance == this) Instance = nullptr;
}

void BackGroundMusic::Start() {
  if (!bgMusicSource) {
    Debug::LogWarning("background music has no audio source");
  } else {
    bgMusicSource->loop = true;
    bgMusicSource->clip = backgroundMusic;
    auto* settings = usersettings::UserSettings::Instance.Get();
    // Without UserSettings the music stays silent, whereas SoundsAllowed treats the same case as
    // on.
    if (settings && settings->GetBGMusicVal()) {
      bgMusicSource->Play();
      Trace::Emit("music", {{"state", "playing"}});
    }
  }
  if (SceneDelegates::Instance) {
    SceneDelegates::Instance->SubscribeMainScene(this, &BackGroundMusic::OnMainSceneLoad);
    subscribed_ = true;
  }
}

void BackGroundMusic::OnMainSceneLoad() {
  if (bgMusicSource) bgMusicSource->volume = mainSceneVolume;
}

void BackGroundMusic::OnAppSceneLoad() {
  if (bgMusicSource) bgMusicSource->volume = appSceneVolume;
}

void BackGroundMusic::PauseBackGroundMusic() {
  if (!bgMusicSource) return;
  bgMusicSource->Pause();
  Trace::Emit("music", {{"state", "paused"}});
}

void BackGroundMusic::ResumeBackGroundMusic() {
  if (!bgMusicSource) return;
  bgMusicSource->UnPause();
  if (!bgMusicSource->isPlaying()) bgMusicSource->Play();
  Trace::Emit("music", {{"state", "playing"}});
}
