/*
 * Prompt methods pick their clips, stop whatever runs under the prompt routine's name and start a
 * new coroutine under it. The coroutine checks the sounds setting once, traces the prompt, then
 * plays a clip and waits out its length before going on. Word-by-word play has a routine name of
 * its own, so starting one kind does not stop the other's routine, though both drive the same
 * audioSource. Start picks the greeting from the session count, which must be up to date by then.
 */
#include "audio/talker.h"

#include <nlohmann/json.hpp>

#include "audio/other_audio_sources.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/app_random.h"
#include "foundation/local_storage.h"

namespace {

// A missing clip becomes null in the array, so positions in the trace match the sequence.
nlohmann::json ClipNames(const Talker::Clips& clips) {
  nlohmann::json names = nlohmann::json::array();
  for (const auto& clip : clips)
    names.push_back(clip ? nlohmann::json(clip->name) : nlohmann::json());
  return names;
}

}  // namespace

void Talker::Awake() {
  _instance = this;
}

void Talker::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void Talker::Start() {
  // Only a count of exactly 1 gets the first-time greeting; 0 or 2 gets the ordinary one.
  if (LocalStorage::GetSessionCount() == 1) {
    PlayOnAppOpenedFirstTime();
  } else {
    PlayOnAppOpened();
  }
}

std::shared_ptr<AudioClip> Talker::GetRandomAudioClip(const Clips& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(AppRandom::Range(0, static_cast<int32_t>(clips.size())))];
}

void Talker::PlayOnAppOpenedFirstTime() {
  // A first-time clip, then an ordinary greeting. An empty list gives a null entry, which the
  // sequence skips.
  StartSequence("onAppOpenedFirstTime",
                {GetRandomAudioClip(onAppOpenedFirstTime), GetRandomAudioClip(onAppOpened)});
}
void Talker::PlayOnAppOpened() {
  StartSingle("onAppOpened", GetRandomAudioClip(onAppOpened));
}
void Talker::PlayOnVideoDownload() {
  StartSingle("onVideoDownload", GetRandomAudioClip(onVideoDownload));
}
void Talker::PlayOnNoInternetConnection() {
  StartSingle("onNoInternetConnection", GetRandomAudioClip(onNoInternetConnection));
}
void Talker::PlayOnParentalControlsOpened() {
  StartSingle("onParentalControlsOpen", GetRandomAudioClip(onParentalControlsOpen));
}
void Talker::PlayOnUpdateAvailable() {
  StartSingle("onUpdateAvailable", GetRandomAudioClip(onUpdateAvailable));
}
void Talker::PlayOnExitingApp() {
  StartSingle("onExitingApp", GetRandomAudioClip(onExitingApp));
}
void Talker::PlayMoreAppsAudio() {
  StartSingle("moreCoolApps", moreCoolApps);
}
void Talker::PlayOnRateUsShown() {
  StartSingle("onRateUsShown", GetRandomAudioClip(onRateUsShown));
}
void Talker::PlayOnWatchLimitReached() {
  StartSingle("onWatchLimitReached", GetRandomAudioClip(onWatchLimitReached));
}
void Talker::PlayOnBedtime() {
  StartSingle("onBedtime", GetRandomAudioClip(onBedtime));
}
void Talker::PlayOnMainSceneOpened() {
  // The source itself is not stopped, so the clip now sounding may finish, but the clips queued
  // behind it are dropped.
  StopRoutine(PROMPT_ROUTINE);
}

void Talker::PlayAudio(std::shared_ptr<AudioClip> clip) {
  StartSingle("clip", std::move(clip));
}
void Talker::PlayAudio(Clips clips) {
  StartSequence("clips", std::move(clips));
}

void Talker::PlayWordplayObjectName(Clips clips) {
  StopRoutine(WORD_ROUTINE);
  StartRoutine(WORD_ROUTINE, PlayWordPlayAudioClips(std::move(clips)));
}

void Talker::Stop() {
  // Without this the routine would wake after its wait and play the next clip.
  StopRoutine(PROMPT_ROUTINE);
  if (audioSource) {
    audioSource->Stop();
    audioSource->clip = nullptr;
  }
}

void Talker::StartSequence(std::string prompt, Clips clips) {
  StopRoutine(PROMPT_ROUTINE);
  StartRoutine(PROMPT_ROUTINE, PlayAudioClips(std::move(prompt), std::move(clips)));
}

void Talker::StartSingle(std::string prompt, std::shared_ptr<AudioClip> clip) {
  StopRoutine(PROMPT_ROUTINE);
  StartRoutine(PROMPT_ROUTINE, PlayAudioClip(std::move(prompt), std::move(clip)));
}

// The parameters are taken by value so that the coroutine frame owns them; references to the
// caller's clips could dangle after the first wait.
Routine Talker::PlayAudioClips(std::string prompt, Clips clips) {
  if (!SoundsAllowed() || !audioSource) co_return;
  Trace::EmitJson("voice_prompt", {{"prompt", prompt}, {"clips", ClipNames(clips)}});
  for (const auto& clip : clips) {
    if (!clip) {
      Debug::Log("null found");
      continue;
    }
    audioSource->clip = clip;
    audioSource->Play();
    // With the default gap a 2.0 s clip waits 2.3 s; the gap follows the last clip too.
    co_await WaitForSeconds(clip->length + delaybetweenClips);
  }
  audioSource->clip = nullptr;
}

Routine Talker::PlayAudioClip(std::string prompt, std::shared_ptr<AudioClip> clip) {
  if (!SoundsAllowed() || !audioSource) co_return;
  Trace::EmitJson("voice_prompt", {{"prompt", prompt}, {"clips", ClipNames({clip})}});
  // A null clip has been traced by now, as a single null name; it plays nothing and the source is
  // left without a clip.
  if (clip) {
    audioSource->clip = clip;
    audioSource->Play();
    co_await WaitForSeconds(clip->length + delaybetweenClips);
  }
  audioSource->clip = nullptr;
}

Routine Talker::PlayWordPlayAudioClips(Clips clips) {
  if (!SoundsAllowed() || !audioSource) co_return;
  for (const auto& clip : clips) {
    if (!clip) continue;
    // Cuts off a word still sounding: of a 1.2 s clip 0.8 s is heard before the next word, while a
    // 0.5 s clip is followed by 0.3 s of silence.
    audioSource->Stop();
    audioSource->clip = clip;
    audioSource->Play();
    co_await WaitForSeconds(WORD_INTERVAL);
  }
  audioSource->clip = nullptr;
}
