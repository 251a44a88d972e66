#include "engine/sdl/sdl_audio.h"

#include "engine/assets/assets.h"
#include "engine/audio/ogg_vorbis_length.h"
#include "engine/core/jobs.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/sdl/sdl_subsystems.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// ALSA's library prints its own errors on stderr (a dozen lines on a machine without a sound
// card) unless given a handler; this one drops them. Whether a device opened is told by SDL.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // Kept loaded: the handler must stay set for every later user of the library (libVLC too).
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&DropAlsaMessage);
  }
}

bool OpenMixer() {
  return Mix_OpenAudio(SdlAudio::MIX_RATE, AUDIO_S16SYS, 2, SdlAudio::MIX_BUFFER_FRAMES) == 0;
}

// Voices are mixer channel numbers plus one, so that 0 means none.
int Channel(int voice) {
  return voice - 1;
}

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// A clip's file and what the mixer made of it, shared by the clip and by whatever plays it.
struct SdlAudio::Sound {
  Sound(std::string filePath, std::shared_ptr<bool> mixerOpen)
      : path(std::move(filePath)), open(std::move(mixerOpen)) {}
  ~Sound() {
    // Freeing decoded samples needs nothing of the mixer; closing a music stream needs its
    // decoder, which is unloaded with the mixer, so a stream outliving it is left to the exit.
    if (chunk) Mix_FreeChunk(chunk);
    if (decoded) Mix_FreeChunk(decoded);
    if (music && *open) Mix_FreeMusic(music);
  }
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  const std::string path;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  // Written by the decode job before it sets `ready` (SdlAudio::DecodeAhead).
  Mix_Chunk* decoded = nullptr;
  std::atomic<bool> ready{false};
  bool queued = false;  // handed to a decode job (main thread)
  const std::shared_ptr<bool> open;
};

namespace {

class SdlAudioClip : public AudioClip {
 public:
  SdlAudioClip(std::string name, double length, std::shared_ptr<SdlAudio::Sound> clipSound)
      : AudioClip(std::move(name), length), sound(std::move(clipSound)) {}

  const std::shared_ptr<SdlAudio::Sound> sound;
};

}  // namespace

SdlAudio::SdlAudio(bool silent, PathResolver resolve, std::function<void()> beforeOpen)
    : resolve_(std::move(resolve)), silent_(silent) {
  std::promise<Device> opened;
  device_ = opened.get_future().share();
  if (silent_) {
    // Nobody hears it and the dummy driver opens at once: here, before anything else in the
    // process starts SDL.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    opened.set_value(OpenDevice(true, beforeOpen));
    Settle();
    return;
  }
  opener_ = std::thread([opened = std::move(opened), beforeOpen = std::move(beforeOpen)]() mutable {
    opened.set_value(OpenDevice(false, beforeOpen));
    // SDL keeps its error text per thread and frees it only for threads of its own.
    SDL_TLSCleanup();
  });
}

SdlAudio::~SdlAudio() {
  waiting_.clear();
  Settle(true);
  if (Audio::Loader() == this) Audio::SetLoader(nullptr);
  if (Audio::Output() == this) Audio::SetOutput(nullptr);
  // A decode still running uses the mixer's format.
  if (decode_.valid()) decode_.wait();
  decoding_.clear();
  if (!*open_) return;
  Mix_HaltMusic();
  musicAsked_ = {};  // its stream is closed while the mixer is still open
  Mix_HaltChannel(-1);
  for (auto& [voice, part] : parts_) Mix_FreeChunk(part.chunk);
  parts_.clear();
  *open_ = false;
  Mix_CloseAudio();
  Mix_Quit();
  auto hold = SdlSubsystems::Hold();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// On the opening thread (or, silent, the constructor's). Every SDL call that starts or stops
// part of SDL is made under SdlSubsystems' lock, so the window's start-up on the main thread
// never runs beside it; the mixer is the opening thread's alone until the main thread has
// taken the result (Settle joins this thread first).
SdlAudio::Device SdlAudio::OpenDevice(bool silent, const std::function<void()>& beforeOpen) {
  if (beforeOpen) beforeOpen();
  if (!silent) QuietAlsa();
  Device device;
  bool started = false;
  std::string reason;
  {
    auto hold = SdlSubsystems::Hold();
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (started) {
      Mix_Init(MIX_INIT_OGG);
      device.open = OpenMixer();
    }
    if (!device.open) reason = Mix_GetError();
  }
  if (!device.open && started && !silent) {
    // A desktop without a sound device is silent and says nothing of it.
    Debug::Log("no sound device ({}): sounds play silently", reason);
    device.silent = true;
    // Leaving the driver that found no device joins its device watcher (ALSA's wakes every
    // 100 ms). That touches the audio driver's own state only, so it runs without the lock
    // and the window's start-up does not wait for it.
    SDL_AudioQuit();
    auto hold = SdlSubsystems::Hold();
    // Named outright, so that SDL reads no hint or environment variable for it.
    if (SDL_AudioInit("dummy") == 0) device.open = OpenMixer();
    if (!device.open) reason = Mix_GetError();
  }
  if (!device.open) {
    Debug::LogError(
        "audio could not start even without a device ({}): only Ogg Vorbis clips "
        "load, and nothing plays",
        reason);
    if (started) {
      auto hold = SdlSubsystems::Hold();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
  }
  device.silent = device.silent || silent;
  Uint16 format = 0;
  Mix_QuerySpec(&device.frequency, &format, &device.channels);
  device.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  Debug::Log("audio open on '{}' at {} Hz{}",
             SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", device.frequency,
             device.silent ? " (silent)" : "");
  return device;
}

bool SdlAudio::Settle(bool wait) {
  if (settled_) return true;
  if (!wait && device_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return false;
  }
  Device device = device_.get();
  if (opener_.joinable()) opener_.join();
  settled_ = true;
  silent_ = device.silent;
  std::map<int, Asked> waiting = std::move(waiting_);
  waiting_.clear();
  if (!device.open) return true;
  frequency_ = device.frequency;
  channels_ = device.channels;
  bytesPerSample_ = device.bytesPerSample;
  Mix_AllocateChannels(channelCount_);
  *open_ = true;
  // What was asked meanwhile starts where it would be had the device opened at once.
  double now = Time::unscaledTime();
  for (const auto& [voice, asked] : waiting) {
    double offset = asked.paused ? asked.heldAt : now - asked.startedAt;
    Debug::Log("{} '{}' asked while the sound device opened: from {:.3f} s{}",
               asked.music ? "music" : "sound", asked.name, offset, asked.paused ? ", paused" : "");
    Start(voice, asked, offset);
    if (asked.paused) Pause(voice);
  }
  DecodeAhead();
  return true;
}

void SdlAudio::Poll() {
  // Samples decoded by now are taken first: music started by this poll streams at least
  // until the next.
  TakeDecoded();
  Settle();
}

void SdlAudio::DecodeAhead() {
  if (!*open_ || decode_.valid()) return;
  std::erase_if(loaded_, [](const std::weak_ptr<Sound>& s) { return s.expired(); });
  for (const auto& weak : loaded_) {
    std::shared_ptr<Sound> sound = weak.lock();
    if (sound && !sound->chunk && !sound->queued) {
      sound->queued = true;
      decoding_.push_back(std::move(sound));
    }
  }
  if (decoding_.empty()) return;
  // Short sounds first; the music, which streams meanwhile, is the longest to decode.
  auto bytes = [](const Sound& sound) {
    std::error_code error;
    auto size = std::filesystem::file_size(sound.path, error);
    return error ? 0 : size;
  };
  std::stable_sort(decoding_.begin(), decoding_.end(),
                   [&bytes](const auto& a, const auto& b) { return bytes(*a) < bytes(*b); });
  // The sounds are kept alive here, not by the job (which would free them on its thread).
  std::vector<Sound*> sounds;
  for (const auto& sound : decoding_) sounds.push_back(sound.get());
  decode_ = Jobs::Run([sounds] {
    for (Sound* sound : sounds) {
      sound->decoded = Mix_LoadWAV(sound->path.c_str());
      sound->ready.store(true, std::memory_order_release);
    }
    // SDL keeps its error text per thread and frees it only for threads of its own.
    SDL_TLSCleanup();
    MainThread::Post([] {});  // the next frame's poll takes the samples
  });
}

void SdlAudio::TakeDecoded() {
  if (!decode_.valid()) return;
  for (auto& sound : decoding_) {
    if (!sound->ready.load(std::memory_order_acquire)) continue;
    std::shared_ptr<Sound> done = std::move(sound);
    Mix_Chunk* decoded = std::exchange(done->decoded, nullptr);
    if (!decoded) {
      Debug::LogWarning("sound {} is decoded when played: {}", done->path, Mix_GetError());
    } else if (done->chunk) {
      Mix_FreeChunk(decoded);  // decoded where it was played meanwhile
    } else {
      done->chunk = decoded;
      SwitchMusicToSamples(done);
    }
  }
  std::erase(decoding_, nullptr);
  if (decoding_.empty() && decode_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    decode_ = {};
    DecodeAhead();  // clips loaded while it ran
  }
}

void SdlAudio::SwitchMusicToSamples(const std::shared_ptr<Sound>& sound) {
  // Still the same music streaming: it goes on from where the stream is, paused or not.
  if (!musicVoice_ || musicAsked_.sound != sound || !sound->music) return;
  int voice = musicVoice_;
  Asked asked = musicAsked_;
  double at = Mix_GetMusicPosition(sound->music);
  bool paused = Mix_PausedMusic() != 0;
  Start(voice, asked, std::max(0.0, at));
  if (paused) Mix_Pause(Channel(voice));
}

bool SdlAudio::IsOpened() const {
  return settled_ || device_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool SdlAudio::WaitSilent() const {
  std::shared_future<Device> device = device_;  // a copy per thread
  return device.get().silent;
}

std::shared_ptr<AudioClip> SdlAudio::LoadClip(const std::string& name) {
  std::string path = resolve_ ? resolve_(name) : Assets::PathOf(name);
  if (path.empty()) {
    Debug::LogError("no sound asset named '{}'", name);
    return nullptr;
  }
  auto sound = std::make_shared<Sound>(path, open_);
  loaded_.push_back(sound);
  DecodeAhead();
  // The samples are decoded ahead once the device is open (or when first played). An Ogg
  // Vorbis file tells its length itself; another file is measured by the mixer, so it waits
  // for the device to open.
  if (std::optional<double> length = OggVorbisLength::Read(path)) {
    return std::make_shared<SdlAudioClip>(name, *length, sound);
  }
  Settle(true);
  if (!*open_) return nullptr;
  // Opening as music is cheap and gives the duration without decoding the whole file. Only
  // a file whose duration cannot be read this way is decoded now, for its length.
  double length = -1.0;
  if (Mix_Music* probe = Mix_LoadMUS(path.c_str())) {
    length = Mix_MusicDuration(probe);
    Mix_FreeMusic(probe);
  }
  if (length >= 0.0) return std::make_shared<SdlAudioClip>(name, length, sound);
  sound->chunk = Mix_LoadWAV(path.c_str());
  if (!sound->chunk) {
    Debug::LogError("sound '{}' ({}) cannot be decoded: {}", name, path, Mix_GetError());
    return nullptr;
  }
  double bytesPerSecond = static_cast<double>(frequency_) * channels_ * bytesPerSample_;
  double decoded = bytesPerSecond > 0 ? sound->chunk->alen / bytesPerSecond : 0.0;
  return std::make_shared<SdlAudioClip>(name, decoded, sound);
}

int SdlAudio::OpenVoice() {
  // Voices are handed out while the device opens, too.
  if (Settle() && !*open_) return 0;
  if (freeChannels_.empty()) {
    int grown = std::max(8, channelCount_ * 2);
    if (*open_) Mix_AllocateChannels(grown);
    for (int c = grown - 1; c >= channelCount_; --c) freeChannels_.push_back(c);
    channelCount_ = grown;
  }
  int channel = freeChannels_.back();
  freeChannels_.pop_back();
  return channel + 1;
}

void SdlAudio::CloseVoice(int voice) {
  if (voice <= 0 || voice > channelCount_) return;
  Stop(voice);
  freeChannels_.push_back(Channel(voice));
}

void SdlAudio::Play(int voice, AudioClip& clip, bool loop, float volume, bool music) {
  if (voice <= 0) return;
  auto* sdlClip = dynamic_cast<SdlAudioClip*>(&clip);
  if (!sdlClip) return;  // a clip without sound of its own
  Asked asked{sdlClip->sound, clip.name, clip.length, loop, volume, music};
  asked.startedAt = Time::unscaledTime();
  if (!Settle()) {
    // One music stream at a time: a new one would have stopped the one before.
    if (music) std::erase_if(waiting_, [](const auto& entry) { return entry.second.music; });
    waiting_[voice] = std::move(asked);
    return;
  }
  if (*open_) Start(voice, asked, 0.0);
}

void SdlAudio::Start(int voice, const Asked& asked, double offset) {
  Stop(voice);
  if (offset > 0.0 && asked.loop && asked.length > 0.0) offset = std::fmod(offset, asked.length);
  if (offset > 0.0 && !asked.loop && offset >= asked.length) return;  // it is over by now
  Sound& sound = *asked.sound;
  if (asked.music && !sound.chunk) {
    if (!sound.music) sound.music = Mix_LoadMUS(sound.path.c_str());
    if (!sound.music) {
      Debug::LogError("music '{}' cannot be opened: {}", asked.name, Mix_GetError());
      return;
    }
    Mix_VolumeMusic(MixVolume(asked.volume));
    int loops = asked.loop ? -1 : 0;
    int result = offset > 0.0 ? Mix_FadeInMusicPos(sound.music, loops, 0, offset)
                              : Mix_PlayMusic(sound.music, loops);
    if (result != 0) {
      Debug::LogError("music '{}' does not play: {}", asked.name, Mix_GetError());
      return;
    }
    musicVoice_ = voice;
    musicAsked_ = asked;
    return;
  }
  if (!sound.chunk) sound.chunk = Mix_LoadWAV(sound.path.c_str());
  if (!sound.chunk) {
    Debug::LogError("sound '{}' cannot be decoded: {}", asked.name, Mix_GetError());
    return;
  }
  Mix_Chunk* chunk = sound.chunk;
  // Part-way through: whole sample frames into the decoded samples.
  auto frame = static_cast<Uint32>(channels_ * bytesPerSample_);
  auto skip = static_cast<Uint32>(std::min<double>(offset * frequency_, chunk->alen)) * frame;
  if (skip >= chunk->alen && skip > 0) {
    if (!asked.loop) return;
    skip = 0;
  }
  if (skip > 0) {
    Part part;
    part.sound = asked.sound;
    if (asked.loop) {
      // The loop as it runs from here: the rest of the clip, then its beginning.
      part.samples.assign(chunk->abuf + skip, chunk->abuf + chunk->alen);
      part.samples.insert(part.samples.end(), chunk->abuf, chunk->abuf + skip);
      part.chunk = Mix_QuickLoad_RAW(part.samples.data(), chunk->alen);
    } else {
      part.chunk = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
    }
    if (part.chunk) {
      chunk = part.chunk;
      parts_[voice] = std::move(part);
    }
  }
  Mix_Volume(Channel(voice), MixVolume(asked.volume));
  if (Mix_PlayChannel(Channel(voice), chunk, asked.loop ? -1 : 0) < 0) {
    Debug::LogError("sound '{}' does not play: {}", asked.name, Mix_GetError());
  }
}

void SdlAudio::ReleasePart(int voice) {
  auto found = parts_.find(voice);
  if (found == parts_.end()) return;
  Mix_FreeChunk(found->second.chunk);  // halts the channel playing it; the samples stay ours
  parts_.erase(found);
}

void SdlAudio::SetVolume(int voice, float volume) {
  if (voice <= 0) return;
  if (!Settle()) {
    if (auto found = waiting_.find(voice); found != waiting_.end()) found->second.volume = volume;
    return;
  }
  if (!*open_) return;
  if (voice == musicVoice_) {
    musicAsked_.volume = volume;
    Mix_VolumeMusic(MixVolume(volume));
  } else {
    Mix_Volume(Channel(voice), MixVolume(volume));
  }
}

void SdlAudio::Pause(int voice) {
  if (voice <= 0) return;
  if (!Settle()) {
    auto found = waiting_.find(voice);
    if (found == waiting_.end() || found->second.paused) return;
    found->second.heldAt = Time::unscaledTime() - found->second.startedAt;
    found->second.paused = true;
    return;
  }
  if (!*open_) return;
  if (voice == musicVoice_) {
    Mix_PauseMusic();
  } else {
    Mix_Pause(Channel(voice));
  }
}

void SdlAudio::Resume(int voice) {
  if (voice <= 0) return;
  if (!Settle()) {
    auto found = waiting_.find(voice);
    if (found == waiting_.end() || !found->second.paused) return;
    found->second.startedAt = Time::unscaledTime() - found->second.heldAt;
    found->second.paused = false;
    return;
  }
  if (!*open_) return;
  if (voice == musicVoice_) {
    Mix_ResumeMusic();
  } else {
    Mix_Resume(Channel(voice));
  }
}

void SdlAudio::Stop(int voice) {
  if (voice <= 0) return;
  if (!Settle()) {
    waiting_.erase(voice);
    return;
  }
  if (!*open_) return;
  if (voice == musicVoice_) {
    Mix_HaltMusic();
    musicVoice_ = 0;
    musicAsked_ = {};
  }
  Mix_HaltChannel(Channel(voice));
  ReleasePart(voice);
}
