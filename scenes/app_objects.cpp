/*
 * Assembles the long-lived services under one app object: settings and limits as components on the
 * object itself, the others each on a named child. Clips are loaded by logical name and assigned
 * to the fields of the music, effects and voice components. The voice prompts come from a JSON
 * list, read once while the Talker is built, that maps each occasion to its clips.
 */
#include "scenes/app_objects.h"

#include "audio/back_ground_music.h"
#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engagement/analytics_script.h"
#include "engagement/my_push.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "foundation/bedtime.h"
#include "foundation/user_settings.h"
#include "foundation/watch_limit.h"
#include "promotion/market_url_helper.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Tries the asset path first, then the fixed path under the asset root. A file that is absent or
// malformed leads on to the next, and when both fail an empty object is returned, so callers can
// look up keys without a check.
nlohmann::json ReadVoiceList() {
  for (const std::string& path :
       {Assets::PathOf("voice.list"), Assets::Root() + "/voice/voice.json"}) {
    std::ifstream in(path);
    if (!in) continue;
    // Parsing without exceptions: broken text gives a discarded value, which fails the object test
    // below.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_object()) return list;
    Debug::LogWarning("the voice list {} is not a JSON object", path);
  }
  Debug::LogWarning("no voice list found; voice prompts stay silent");
  return nlohmann::json::object();
}

// Accepts either one clip name or an array of names, so "a" and ["a"] both give a list of one
// clip. A missing key, or a value of another type, gives an empty list.
Talker::Clips VoiceClips(const nlohmann::json& list, const char* array) {
  Talker::Clips clips;
  auto found = list.find(array);
  if (found == list.end()) return clips;
  if (found->is_string()) {
    clips.push_back(AudioClip::Load(found->get<std::string>()));
  } else if (found->is_array()) {
    for (const auto& name : *found) {
      // An entry that is not a string becomes a null clip instead of being dropped, so the list
      // keeps the array's length and order.
      clips.push_back(name.is_string() ? AudioClip::Load(name.get<std::string>()) : nullptr);
    }
  }
  return clips;
}

void BuildTalker(GameObject* talkerObject) {
  auto* talker = talkerObject->AddComponent<Talker>();
  talker->audioSource = talkerObject->AddComponent<AudioSource>();
  // Read once and shared by all the lookups below, so the file is not parsed again for each
  // occasion.
  nlohmann::json list = ReadVoiceList();
  talker->onAppOpened = VoiceClips(list, "onAppOpened");
  talker->onAppOpenedFirstTime = VoiceClips(list, "onAppOpenedFirstTime");
  talker->onVideoDownload = VoiceClips(list, "onVideoDownload");
  talker->onExitingApp = VoiceClips(list, "onExitingApp");
  talker->onParentalControlsOpen = VoiceClips(list, "onParentalControlsOpen");
  talker->onUpdateAvailable = VoiceClips(list, "onUpdateAvailable");
  talker->onNoInternetConnection = VoiceClips(list, "onNoInternetConnection");
  talker->onRateUsShown = VoiceClips(list, "onRateUsShown");
  talker->onWatchLimitReached = VoiceClips(list, "onWatchLimitReached");
  talker->onBedtime = VoiceClips(list, "onBedtime");
  Talker::Clips more = VoiceClips(list, "moreCoolApps");
  // This prompt holds a single clip, so only the first of its list is used, and null stands for
  // none.
  talker->moreCoolApps = more.empty() ? nullptr : more.front();
  talker->delaybetweenClips = 0.3f;
}

}  // namespace

void BuildAppServices(GameObject* app) {
  // Settings first: the music and the prompts read them when they first run.
  app->AddComponent<usersettings::UserSettings>();
  // Both limits are added after the settings component and before the services on child objects.
  app->AddComponent<WatchLimit>();
  app->AddComponent<Bedtime>();

  GameObject* musicObject = app->CreateChild("BackGroundMusic");
  auto* music = musicObject->AddComponent<BackGroundMusic>();
  music->bgMusicSource = musicObject->AddComponent<AudioSource>();
  // Marks this source as music, which sets it apart from the sources that play effects and voice.
  music->bgMusicSource->music = true;
  music->backgroundMusic = AudioClip::Load("music.background");
  music->mainSceneVolume = 0.35f;
  music->appSceneVolume = 0.2f;

  GameObject* effectsObject = app->CreateChild("OtherAudioSources");
  effectsObject->AddComponent<AudioSource>();  // the pool starts with one source
  auto* effects = effectsObject->AddComponent<OtherAudioSources>();
  effects->swoosh = AudioClip::Load("sound.swoosh_in");
  effects->swoosh2 = AudioClip::Load("sound.swoosh_out");
  effects->button = AudioClip::Load("sound.click");
  effects->close = AudioClip::Load("sound.close");
  effects->plop = AudioClip::Load("sound.plop");
  effects->magical = AudioClip::Load("sound.magic");

  // The Talker gets its own child, and with it an audio source separate from the music and the
  // effects.
  BuildTalker(app->CreateChild("Talker"));
  app->CreateChild("AnalyticsScript")->AddComponent<AnalyticsScript>();
  app->CreateChild("MarketURLHelper")->AddComponent<MarketURLHelper>();
  app->CreateChild("MyPush")->AddComponent<MyPush>();
}
