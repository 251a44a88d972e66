#include "engine/sdl/sdl_audio.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace {

// Voices are mixer channel numbers plus one, so that 0 means none.
int Channel(int voice) {
  return voice - 1;
}

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudioClip : public AudioClip {
 public:
  SdlAudioClip(std::string name, double length, std::string filePath, std::shared_ptr<bool> open)
      : AudioClip(std::move(name), length), path(std::move(filePath)), open_(std::move(open)) {}
  ~SdlAudioClip() override {
    // Freeing decoded samples needs nothing of the mixer; closing a music stream needs its
    // decoder, which is unloaded with the mixer, so a stream outliving it is left to the exit.
    if (chunk) Mix_FreeChunk(chunk);
    if (music && *open_) Mix_FreeMusic(music);
  }

  const std::string path;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;

 private:
  std::shared_ptr<bool> open_;
};

}  // namespace

SdlAudio::SdlAudio(bool silent, PathResolver resolve)
    : resolve_(std::move(resolve)), silent_(silent) {
  if (silent_) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (OpenMixer()) return;
  if (!silent_) {
    Debug::LogWarning("no sound device ({}): sounds play silently", Mix_GetError());
    silent_ = true;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (OpenMixer()) return;
  }
  Debug::LogError("audio could not start even without a device ({}): clips will not load",
                  Mix_GetError());
}

SdlAudio::~SdlAudio() {
  if (!*open_) return;
  if (Audio::Loader() == this) Audio::SetLoader(nullptr);
  if (Audio::Output() == this) Audio::SetOutput(nullptr);
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  *open_ = false;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
  channelCount_ = Mix_AllocateChannels(0);
  freeChannels_.clear();
  for (int c = channelCount_ - 1; c >= 0; --c) freeChannels_.push_back(c);
  *open_ = true;
  Debug::Log("audio open on '{}' at {} Hz{}",
             SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", frequency_,
             silent_ ? " (silent)" : "");
  return true;
}

std::shared_ptr<AudioClip> SdlAudio::LoadClip(const std::string& name) {
  if (!*open_) return nullptr;
  std::string path = resolve_ ? resolve_(name) : Assets::PathOf(name);
  if (path.empty()) {
    Debug::LogError("no sound asset named '{}'", name);
    return nullptr;
  }
  // Opening as music is cheap and gives the duration without decoding the whole file: the
  // samples are decoded when the clip is first played (or streamed, for a long one). Only a
  // file whose duration cannot be read this way is decoded now, for its length.
  double length = -1.0;
  if (Mix_Music* probe = Mix_LoadMUS(path.c_str())) {
    length = Mix_MusicDuration(probe);
    Mix_FreeMusic(probe);
  }
  if (length >= 0.0) return std::make_shared<SdlAudioClip>(name, length, path, open_);
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    Debug::LogError("sound '{}' ({}) cannot be decoded: {}", name, path, Mix_GetError());
    return nullptr;
  }
  double bytesPerSecond = static_cast<double>(frequency_) * channels_ * bytesPerSample_;
  double decoded = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
  auto clip = std::make_shared<SdlAudioClip>(name, decoded, path, open_);
  clip->chunk = chunk;
  return clip;
}

int SdlAudio::OpenVoice() {
  if (!*open_) return 0;
  if (freeChannels_.empty()) {
    int grown = std::max(8, channelCount_ * 2);
    Mix_AllocateChannels(grown);
    for (int c = grown - 1; c >= channelCount_; --c) freeChannels_.push_back(c);
    channelCount_ = grown;
  }
  int channel = freeChannels_.back();
  freeChannels_.pop_back();
  return channel + 1;
}

void SdlAudio::CloseVoice(int voice) {
  if (!*open_ || voice <= 0) return;
  Stop(voice);
  freeChannels_.push_back(Channel(voice));
}

void SdlAudio::Play(int voice, AudioClip& clip, bool loop, float volume, bool music) {
  if (!*open_ || voice <= 0) return;
  auto* sdlClip = dynamic_cast<SdlAudioClip*>(&clip);
  if (!sdlClip) return;  // a clip without sound of its own
  Stop(voice);
  if (music) {
    if (!sdlClip->music) sdlClip->music = Mix_LoadMUS(sdlClip->path.c_str());
    if (!sdlClip->music) {
      Debug::LogError("music '{}' cannot be opened: {}", clip.name, Mix_GetError());
      return;
    }
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(sdlClip->music, loop ? -1 : 0) != 0) {
      Debug::LogError("music '{}' does not play: {}", clip.name, Mix_GetError());
      return;
    }
    musicVoice_ = voice;
    return;
  }
  if (!sdlClip->chunk) sdlClip->chunk = Mix_LoadWAV(sdlClip->path.c_str());
  if (!sdlClip->chunk) {
    Debug::LogError("sound '{}' cannot be decoded: {}", clip.name, Mix_GetError());
    return;
  }
  Mix_Volume(Channel(voice), MixVolume(volume));
  if (Mix_PlayChannel(Channel(voice), sdlClip->chunk, loop ? -1 : 0) < 0) {
    Debug::LogError("sound '{}' does not play: {}", clip.name, Mix_GetError());
  }
}

void SdlAudio::SetVolume(int voice, float volume) {
  if (!*open_ || voice <= 0) return;
  if (voice == musicVoice_) {
    Mix_VolumeMusic(MixVolume(volume));
  } else {
    Mix_Volume(Channel(voice), MixVolume(volume));
  }
}

void SdlAudio::Pause(int voice) {
  if (!*open_ || voice <= 0) return;
  if (voice == musicVoice_) {
    Mix_PauseMusic();
  } else {
    Mix_Pause(Channel(voice));
  }
}

void SdlAudio::Resume(int voice) {
  if (!*open_ || voice <= 0) return;
  if (voice == musicVoice_) {
    Mix_ResumeMusic();
  } else {
    Mix_Resume(Channel(voice));
  }
}

void SdlAudio::Stop(int voice) {
  if (!*open_ || voice <= 0) return;
  if (voice == musicVoice_) {
    Mix_HaltMusic();
    musicVoice_ = 0;
  }
  Mix_HaltChannel(Channel(voice));
}
