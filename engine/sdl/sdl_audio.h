#pragma once
// Sound through SDL_mixer: loads clips (AudioLoader: a clip's length at once) and plays them
// (AudioOutput), one mixer channel per audio source. Once the device is open, the samples of
// every clip loaded are decoded off the frame, one clip after another on one of the app's
// jobs, so that a sound first played (a voice prompt of the parents' gate) costs its frame
// nothing; one played before its turn is decoded where it is played. A music source streams
// (Mix_Music) until its samples are there, then goes on from the same point as a looped
// chunk, so that the music is not decoded again in every buffer for as long as the app runs.
//
// Opening a sound device can take a tenth of a second (an ALSA device that is not there is
// tried, then SDL's dummy driver), so a desktop device opens on a thread of its own and the
// constructor returns at once. Until it is open, what the sources ask is kept per voice and
// played when it is, from where it would be by then on the engine's unscaled clock. The
// Ogg Vorbis clips' lengths are read from their files, so loading them does not wait for
// the device either. Without a sound device (headless, or a desktop that has none) it plays
// on SDL's dummy driver and reports itself silent.
//
// Threads: every operation but WaitSilent is called on the main thread; Poll runs every
// frame. The opening thread owns SDL's audio subsystem and SDL_mixer until it has finished.

#include "engine/audio/audio_clip.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;

class SdlAudio : public AudioLoader, public AudioOutput {
 public:
  // Maps a logical asset name to a file path ("" when unknown).
  using PathResolver = std::function<std::string(const std::string& name)>;

  // `silent` asks for no sound at all (headless runs): SDL's dummy driver, opened before
  // the constructor returns. Otherwise the device opens on a thread of its own, which runs
  // `beforeOpen` first when given (tests hold the open back with it). Names resolve through
  // the asset manifest (Assets::PathOf) unless `resolve` is given.
  // The mixer's rate: that of the app's sounds, which are so mixed as they are, without
  // resampling every buffer of the music (the device's server resamples, if it must).
  static constexpr int MIX_RATE = 22050;
  // Sample frames per mixed buffer: about 46 ms, as short a delay from tap to sound.
  static constexpr int MIX_BUFFER_FRAMES = 1024;

  explicit SdlAudio(bool silent, PathResolver resolve = nullptr,
                    std::function<void()> beforeOpen = nullptr);
  // Waits for the open to finish.
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Once the device has opened, plays what was asked while it opened. Every frame.
  void Poll();
  // Whether the open has finished (successfully or not).
  bool IsOpened() const;
  // False while opening, and when not even the dummy driver opened.
  bool IsOpen() const { return *open_; }
  // True when nothing is heard (asked for, or no sound device); while the device is still
  // opening, only whether silence was asked for.
  bool IsSilent() const { return silent_; }
  // Any thread: waits for the open to finish and tells whether nothing is heard.
  bool WaitSilent() const;

  std::shared_ptr<AudioClip> LoadClip(const std::string& name) override;

  int OpenVoice() override;
  void CloseVoice(int voice) override;
  void Play(int voice, AudioClip& clip, bool loop, float volume, bool music) override;
  void SetVolume(int voice, float volume) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;

  struct Sound;

 private:
  // What the opening thread found.
  struct Device {
    bool open = false;
    bool silent = false;
    int frequency = 0;
    int channels = 0;
    int bytesPerSample = 0;
  };
  // A sound as a source asked for it; kept per voice while the device opens. Times in
  // unscaled engine seconds.
  struct Asked {
    std::shared_ptr<Sound> sound;
    std::string name;
    double length = 0.0;
    bool loop = false;
    float volume = 1.0f;
    bool music = false;
    bool paused = false;
    double startedAt = 0.0;  // when the sound's time was 0 (while not paused)
    double heldAt = 0.0;     // its time when paused
  };
  // A chunk started part-way through: a view into (or, looping, a rotated copy of) the
  // clip's samples, freed when the voice stops.
  struct Part {
    Mix_Chunk* chunk = nullptr;
    std::vector<unsigned char> samples;
    std::shared_ptr<Sound> sound;
  };

  static Device OpenDevice(bool silent, const std::function<void()>& beforeOpen);
  // Takes the open's result once it is there (or waits for it) and plays what waited.
  bool Settle(bool wait = false);
  // Plays `asked` on `voice` from `offset` seconds into it.
  void Start(int voice, const Asked& asked, double offset);
  // Queues the clips loaded so far whose samples are not decoded for one job that decodes
  // them in turn (music last); nothing while one runs or the mixer is shut.
  void DecodeAhead();
  // Takes the samples decoded by now; streamed music goes on from them.
  void TakeDecoded();
  void SwitchMusicToSamples(const std::shared_ptr<Sound>& sound);
  void ReleasePart(int voice);

  PathResolver resolve_;
  bool silent_;
  std::thread opener_;
  std::shared_future<Device> device_;
  bool settled_ = false;
  // Shared with the clips: a clip frees its decoded data only while the mixer is open.
  std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
  int frequency_ = 0;
  int channels_ = 0;
  int bytesPerSample_ = 0;
  int channelCount_ = 0;
  std::vector<int> freeChannels_;
  int musicVoice_ = 0;  // the voice whose clip Mix_Music is playing; 0 for none
  Asked musicAsked_;    // what that voice was asked to play, at its volume of now
  // Every clip loaded (DecodeAhead), and the ones the running decode job works through.
  std::vector<std::weak_ptr<Sound>> loaded_;
  std::vector<std::shared_ptr<Sound>> decoding_;
  std::shared_future<void> decode_;
  std::map<int, Asked> waiting_;
  std::map<int, Part> parts_;
};
