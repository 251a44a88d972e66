// The sound device opening on its own thread, and the Ogg Vorbis length reader it relies on,
// against SDL_mixer on the app's own sounds.
#include "engine/audio/ogg_vorbis_length.h"
#include "engine/core/engine.h"
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = fs::path(RHYMEBOX_SOURCE_DIR) / "assets";

std::string Sound(const std::string& name) {
  return (ASSETS / "sounds" / (name + ".ogg")).string();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What SDL_mixer says the file lasts, -1 when it cannot open it.
double MixerLength(const std::string& path) {
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) return -1.0;
  double length = Mix_MusicDuration(music);
  Mix_FreeMusic(music);
  return length;
}

TEST(OggVorbisLengthTest, AgreesWithTheMixerOnEveryOneOfTheAppsSounds) {
  SdlAudio audio(true);  // the mixer, for its own reading
  ASSERT_TRUE(audio.IsOpen());
  int files = 0;
  for (const char* folder : {"sounds", "voice"}) {
    for (const auto& entry : fs::directory_iterator(ASSETS / folder)) {
      if (entry.path().extension() != ".ogg") continue;
      ++files;
      std::optional<double> length = OggVorbisLength::Read(entry.path().string());
      ASSERT_TRUE(length) << entry.path();
      EXPECT_NEAR(*length, MixerLength(entry.path().string()), 0.001) << entry.path();
    }
  }
  EXPECT_GT(files, 20);
}

TEST(OggVorbisLengthTest, ACutFileIsAsLongAsItsCompletePagesAndOtherFilesHaveNoLength) {
  SdlAudio audio(true);
  ASSERT_TRUE(audio.IsOpen());
  fs::path dir = fs::temp_directory_path() / ("rhymebox-ogg-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string music = ReadBytes(Sound("music_background"));
  ASSERT_GT(music.size(), 100000u);

  WriteBytes(dir / "cut.ogg", music.substr(0, music.size() / 2 + 17));
  std::optional<double> cut = OggVorbisLength::Read((dir / "cut.ogg").string());
  ASSERT_TRUE(cut);
  EXPECT_GT(*cut, 5.0);
  EXPECT_LT(*cut, 27.0);
  EXPECT_NEAR(*cut, MixerLength((dir / "cut.ogg").string()), 0.001);

  std::string trailing = music + std::string(200000, 'O');  // rubbish after the last page
  WriteBytes(dir / "trailing.ogg", trailing);
  EXPECT_NEAR(OggVorbisLength::Read((dir / "trailing.ogg").string()).value_or(-1), 32.0, 0.001);

  std::string flipped = music;
  flipped[40] ^= 0x5a;  // inside the first page: its checksum no longer holds
  std::map<std::string, std::string> broken = {
      {"empty.ogg", ""},
      {"garbage.ogg", std::string(5000, '\x37')},
      {"header-only.ogg", music.substr(0, 20)},
      {"flipped.ogg", flipped},
  };
  for (const auto& [name, bytes] : broken) {
    WriteBytes(dir / name, bytes);
    EXPECT_FALSE(OggVorbisLength::Read((dir / name).string())) << name;
  }
  EXPECT_FALSE(OggVorbisLength::Read((dir / "missing.ogg").string()));
  fs::remove_all(dir);
}

// The device held back until the test lets it open: sounds asked meanwhile must be heard
// where they would be had it opened at once.
TEST(SdlAudioOpeningTest, CallsMadeWhileTheDeviceOpensAreHeardWhereTheyWouldBe) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that opens anywhere
  std::promise<void> letOpen;
  std::shared_future<void> opening = letOpen.get_future().share();
  VirtualClock clock;
  Engine engine(clock);
  auto frames = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 100)); ++i) {
      clock.Advance(0.01);
      engine.RunFrame();
    }
  };
  SdlAudio audio(
      false, [](const std::string& name) { return Sound(name); }, [opening] { opening.wait(); });
  EXPECT_FALSE(audio.IsOpened());
  // Ogg clips load with their lengths while the device is still shut.
  auto music = audio.LoadClip("music_background");
  auto magic = audio.LoadClip("magic");
  auto click = audio.LoadClip("click");
  ASSERT_TRUE(music && magic && click);
  EXPECT_NEAR(magic->length, 1.02, 0.001);

  int musicVoice = audio.OpenVoice();
  int once = audio.OpenVoice();
  int looped = audio.OpenVoice();
  int over = audio.OpenVoice();
  int stopped = audio.OpenVoice();
  audio.Play(musicVoice, *music, true, 0.5f, true);
  audio.Play(once, *magic, false, 1.0f, false);
  audio.Play(looped, *magic, true, 1.0f, false);
  audio.Play(over, *click, false, 1.0f, false);  // 0.06 s: over before the device opens
  audio.Play(stopped, *magic, false, 1.0f, false);
  audio.Stop(stopped);
  frames(0.25);
  audio.Pause(looped);
  frames(0.15);
  EXPECT_FALSE(audio.IsOpened());

  letOpen.set_value();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!audio.IsOpened() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  audio.Poll();
  ASSERT_TRUE(audio.IsOpen());
  EXPECT_FALSE(audio.IsSilent());

  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_NEAR(Mix_GetMusicPosition(nullptr), 0.4, 0.15);
  Mix_Chunk* whole = Mix_LoadWAV(Sound("magic").c_str());
  ASSERT_TRUE(whole);
  const Uint32 frameBytes = 2 * 2;  // 16-bit stereo
  auto bytesAt = [&](double seconds) {
    return static_cast<Uint32>(seconds * SdlAudio::MIX_RATE) * frameBytes;
  };
  // Voices are mixer channels plus one.
  Mix_Chunk* onceChunk = Mix_GetChunk(once - 1);
  ASSERT_TRUE(onceChunk);
  EXPECT_TRUE(Mix_Playing(once - 1));
  EXPECT_EQ(onceChunk->alen, whole->alen - bytesAt(0.4));
  Mix_Chunk* loopChunk = Mix_GetChunk(looped - 1);
  ASSERT_TRUE(loopChunk);
  EXPECT_TRUE(Mix_Paused(looped - 1));
  ASSERT_EQ(loopChunk->alen, whole->alen);  // the whole loop, from where it was paused
  EXPECT_EQ(std::memcmp(loopChunk->abuf, whole->abuf + bytesAt(0.25), 256), 0);
  EXPECT_EQ(std::memcmp(loopChunk->abuf + whole->alen - bytesAt(0.25), whole->abuf, 256), 0);
  EXPECT_FALSE(Mix_Playing(over - 1));
  EXPECT_FALSE(Mix_Playing(stopped - 1));

  // Once open, a sound starts from its beginning.
  audio.Play(over, *click, false, 1.0f, false);
  Mix_Chunk* clickChunk = Mix_GetChunk(over - 1);
  Mix_Chunk* wholeClick = Mix_LoadWAV(Sound("click").c_str());
  ASSERT_TRUE(clickChunk && wholeClick);
  EXPECT_EQ(clickChunk->alen, wholeClick->alen);
  Mix_FreeChunk(wholeClick);
  Mix_FreeChunk(whole);
}

// Streamed music is decoded whole off the frame, then goes on as samples: on its voice's
// channel, at its volume, paused if it was, and no longer streamed.
TEST(SdlAudioMusicTest, StreamedMusicGoesOnAsDecodedSamplesOnceTheyAreThere) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    VirtualClock clock;
    Engine engine(clock);
    SdlAudio audio(true, [](const std::string& name) { return Sound(name); });
    ASSERT_TRUE(audio.IsOpen());
    auto music = audio.LoadClip("music_background");
    ASSERT_TRUE(music);
    int voice = audio.OpenVoice();
    audio.Play(voice, *music, true, 1.0f, true);
    audio.SetVolume(voice, 0.5f);
    // Streamed until the samples, decoded ahead since the clip was loaded, are taken.
    audio.Poll();
    if (paused) audio.Pause(voice);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Mix_PlayingMusic() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      audio.Poll();
    }
    ASSERT_FALSE(Mix_PlayingMusic());
    Mix_Chunk* playing = Mix_GetChunk(voice - 1);
    Mix_Chunk* whole = Mix_LoadWAV(Sound("music_background").c_str());
    ASSERT_TRUE(playing && whole);
    EXPECT_EQ(playing->alen, whole->alen) << "the whole loop, from where the stream was";
    EXPECT_TRUE(Mix_Playing(voice - 1));
    EXPECT_EQ(Mix_Paused(voice - 1) != 0, paused);
    EXPECT_EQ(Mix_Volume(voice - 1, -1), MIX_MAX_VOLUME / 2);
    Mix_FreeChunk(whole);
    audio.Stop(voice);
    EXPECT_FALSE(Mix_Playing(voice - 1));
  }
}

TEST(SdlAudioOpeningTest, ADestroyedAudioWaitsForTheOpenAndLeavesNothingPlaying) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    SdlAudio audio(
        false, [](const std::string& name) { return Sound(name); },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    Audio::SetOutput(&audio);
    auto music = audio.LoadClip("music_background");
    ASSERT_TRUE(music);
    audio.Play(audio.OpenVoice(), *music, true, 1.0f, true);
    EXPECT_FALSE(audio.WaitSilent());  // from any thread, once open
  }
  EXPECT_EQ(Audio::Output(), nullptr);
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

}  // namespace
