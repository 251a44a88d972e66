/*
 * Effects share a pool that starts with the audio sources already on the game object and gains one
 * when none fits. PlayAudio checks the sounds setting, picks a source and starts the clip on it;
 * the PlaySound methods reach it through Instance and do nothing when there is none. The pool
 * holds weak references, so a destroyed source is skipped while its entry stays.
 */
#include "audio/other_audio_sources.h"

#include "engine/run/trace.h"
#include "foundation/user_settings.h"

#include "foundation/app_random.h"

bool SoundsAllowed() {
  auto* settings = usersettings::UserSettings::Instance.Get();
  return !settings || settings->isSoundsOn;
}

void OtherAudioSources::Awake() {
  Instance = this;
  for (AudioSource* source : gameObject()->GetComponents<AudioSource>()) {
    otherAudioSources.emplace_back(source);
  }
}

void OtherAudioSources::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void OtherAudioSources::PlayAudio(const std::shared_ptr<AudioClip>& clip) {
  if (!SoundsAllowed()) return;
  if (!clip) return;
  AudioSource* chosen = nullptr;
  for (const WeakRef<AudioSource>& ref : otherAudioSources) {
    AudioSource* source = ref.Get();
    if (!source) continue;
    // The first fit in pool order wins: if source 0 plays another clip, 1 plays this one and 2 is
    // idle, then 1 restarts.
    if (!source->isPlaying() || source->clip == clip) {
      chosen = source;
      break;
    }
  }
  if (!chosen) {
    chosen = gameObject()->AddComponent<AudioSource>();
    chosen->playOnAwake = false;
    otherAudioSources.emplace_back(chosen);
  }
  chosen->clip = clip;
  chosen->Play();
  Trace::Emit("sound", {{"clip", clip->name}});
}

void OtherAudioSources::Stop() {
  for (const WeakRef<AudioSource>& ref : otherAudioSources) {
    if (AudioSource* source = ref.Get()) source->Stop();
  }
}

std::shared_ptr<AudioClip> OtherAudioSources::GetRandomAudioClip(
    const std::vector<std::shared_ptr<AudioClip>>& clips) {
  if (clips.empty()) return nullptr;
  // The upper bound has to be exclusive: 3 clips give Range(0, 3), and index 3 would be past the
  // end.
  return clips[static_cast<size_t>(AppRandom::Range(0, static_cast<int32_t>(clips.size())))];
}

void PlaySound::PlayClickSound() {
  if (auto* audio = OtherAudioSources::Instance.Get()) audio->PlayAudio(audio->button);
}

void PlaySound::PlaySwooshSound() {
  if (auto* audio = OtherAudioSources::Instance.Get()) audio->PlayAudio(audio->swoosh);
}

void PlaySound::PlaySwoosh2Sound() {
  if (auto* audio = OtherAudioSources::Instance.Get()) audio->PlayAudio(audio->swoosh2);
}
