/*
 * Drives audio sources with a virtual clock and checks when they play, pause, stop and wrap, and
 * what they ask of an output. The fixture holds one engine with one source; Frame moves the clock
 * and then runs the engine, so sound ends by counted time and not by real waiting. Tests that look
 * at the output put a recorder into the static Audio slot and compare its whole call list in
 * order. The last test writes a WAV file and takes it through the SDL loader and output instead.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Records what sources ask of the output.
class RecordingOutput : public AudioOutput {
 public:
  // Voices are numbered from 1, so the fixture's single source shows up as voice 1 in the expected
  // calls. Opening is counted but not added to the list.
  int OpenVoice() override { return ++opened; }
  void CloseVoice(int voice) override { calls.push_back("close " + std::to_string(voice)); }
  void Play(int voice, AudioClip& clip, bool loop, float, bool music) override {
    calls.push_back("play " + std::to_string(voice) + " " + clip.name + (loop ? " loop" : "") +
                    (music ? " music" : ""));
  }
  // The level is kept as a rounded percentage, so that 0.5 reads "volume 1 50" and no float has to
  // be compared.
  void SetVolume(int voice, float volume) override {
    calls.push_back("volume " + std::to_string(voice) + " " +
                    std::to_string(std::lround(volume * 100)));
  }
  void Pause(int voice) override { calls.push_back("pause " + std::to_string(voice)); }
  void Resume(int voice) override { calls.push_back("resume " + std::to_string(voice)); }
  void Stop(int voice) override { calls.push_back("stop " + std::to_string(voice)); }

  int opened = 0;
  std::vector<std::string> calls;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  // The source has been through one frame before a test body starts.
  AudioSourceTest() {
    source = engine.AddToActiveScene(GameObject::Create("Speaker"))->AddComponent<AudioSource>();
    Frame();
  }
  // A test's recorder is local to its body and gone by now, so the static pointer is cleared
  // before the members, the engine and its source among them, are destroyed.
  ~AudioSourceTest() override { Audio::SetOutput(nullptr); }
  void Frame() {
    clock.Advance(1.0 / 60.0);
    engine.RunFrame();
  }
  // Frames of 1/60 s for `seconds`, checking isPlaying after each.
  std::vector<bool> Track(double seconds) {
    std::vector<bool> playing;
    // Rounding keeps a product that falls just short of a whole number from losing a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
      Frame();
      playing.push_back(source->isPlaying());
    }
    return playing;
  }

  // The engine is built on this clock, so the clock is declared first and destroyed last.
  VirtualClock clock;
  Engine engine{clock};
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, SilentClipPlaysForItsLengthOnTheClockThenStops) {
  source->clip = AudioClip::Create("voice", 1.5);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Entry i is the state after frame i + 1, so playing[88] belongs to frame 89.
  auto playing = Track(2.0);
  // 1.5 s is frame 90: playing through frame 89, stopped from frame 90 on.
  EXPECT_TRUE(playing[88]);
  EXPECT_FALSE(playing[89]);
  EXPECT_FALSE(playing.back());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndItsTimeWraps) {
  source->clip = AudioClip::Create("music", 1.0);
  source->loop = true;
  source->Play();
  auto playing = Track(2.5);
  EXPECT_TRUE(std::all_of(playing.begin(), playing.end(), [](bool p) { return p; }));
  // 150 frames make 2.5 s; two whole turns of the 1 s clip drop out and 0.5 s is left.
  EXPECT_NEAR(source->time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndUnPauseGoesOnFromThere) {
  source->clip = AudioClip::Create("voice", 1.0);
  source->Play();
  Track(0.5);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Longer than the whole clip: a time that ran on during the pause could not still be 0.5.
  Track(3.0);
  EXPECT_NEAR(source->time(), 0.5, 1e-6);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // Half a second is left, 30 frames: frame 29 (entry 28) still plays, and the last of these 36
  // frames is past the end.
  auto playing = Track(0.6);
  EXPECT_TRUE(playing[28]);
  EXPECT_FALSE(playing.back());
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsFromTheBeginning) {
  source->clip = AudioClip::Create("click", 1.0);
  source->Play();
  Track(0.75);
  source->Play();
  EXPECT_NEAR(source->time(), 0.0, 1e-6);
  // Without the restart 0.25 s, or 15 frames, would be left; still playing after 54 frames proves
  // the clip began again.
  auto playing = Track(0.9);
  EXPECT_TRUE(playing.back());
}

TEST_F(AudioSourceTest, TheOutputFollowsPlayVolumeClipChangesAndApplicationPause) {
  RecordingOutput output;
  Audio::SetOutput(&output);
  source->clip = AudioClip::Create("click", 1.0);
  source->Play();
  source->volume = 0.5f;
  Frame();
  // Muting reaches the output as volume 0 while the source's own volume stays 0.5.
  source->mute = true;
  Frame();
  engine.SetApplicationPaused(true);
  // 300 frames go by here and add no call between "pause 1" and "resume 1".
  Track(5.0);
  EXPECT_NEAR(source->time(), 2.0 / 60.0, 1e-6);  // frozen while the app is away
  engine.SetApplicationPaused(false);
  source->clip = AudioClip::Create("other", 1.0);  // replacing the clip ends the old sound
  Frame();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(output.calls, (std::vector<std::string>{"play 1 click", "volume 1 50", "volume 1 0",
                                                    "pause 1", "resume 1", "stop 1"}));
}

TEST_F(AudioSourceTest, TheOutputIsGivenAVolumeWithinZeroToOne) {
  RecordingOutput output;
  Audio::SetOutput(&output);
  source->clip = AudioClip::Create("click", 5.0);
  source->Play();
  source->volume = 1.5f;  // as loud as 1: nothing new for the output
  Frame();
  source->volume = -0.5f;
  Frame();
  source->volume = 2.0f;
  Frame();
  EXPECT_EQ(output.calls, (std::vector<std::string>{"play 1 click", "volume 1 0", "volume 1 100"}));
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnADisabledSourceIsIgnored) {
  source->clip = AudioClip::Create("voice", 5.0);
  source->Play();
  source->gameObject()->SetActive(false);
  // No frame runs after SetActive, so the stop must show at once.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

// A 16-bit mono PCM WAV of `seconds` of a quiet tone.
void WriteWav(const std::string& path, double seconds, int rate = 22050) {
  auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data.
  // For 1.5 s at 22050 Hz that is 33075 samples, 66150 bytes of data and a size of 66186.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) {
    // Going through int16_t keeps the bit pattern of negative samples; a negative double cast
    // straight to an unsigned type is undefined.
    u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.05))));
  }
}

TEST(SdlAudioTest, DecodesAClipOnceWithItsLengthAndPlaysItOnTheDummyDevice) {
  auto dir = std::filesystem::temp_directory_path() / "rhymebox-audio-test";
  std::filesystem::create_directories(dir);
  WriteWav((dir / "tone.wav").string(), 1.5);
  {
    // The resolver knows one clip name. The block around the audio ends before the checks below,
    // which expect its destruction to have emptied both static slots; the engine is declared later
    // and so goes first.
    SdlAudio audio(true, [dir](const std::string& name) {
      return name == "sound.tone" ? (dir / "tone.wav").string() : "";
    });
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_TRUE(audio.IsSilent());
    Audio::SetLoader(&audio);
    Audio::SetOutput(&audio);
    auto clip = AudioClip::Load("sound.tone");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 1.5, 0.01);
    EXPECT_EQ(AudioClip::Load("sound.tone"), clip);  // cached
    EXPECT_EQ(AudioClip::Load("sound.missing"), nullptr);

    VirtualClock clock;
    Engine engine(clock);
    auto* source =
        engine.AddToActiveScene(GameObject::Create("Speaker"))->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    source->music = true;
    source->Play();  // the same clip streamed as music
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
  }
  EXPECT_EQ(Audio::Loader(), nullptr);
  EXPECT_EQ(Audio::Output(), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
