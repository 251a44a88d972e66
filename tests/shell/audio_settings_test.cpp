/*
 * Checks the music, sound and autoplay switches from stored preference to audible result, then the
 * pool of effect sources and the talker's prompt sequences. Preferences have to be written before
 * Launch, which reads them; later changes go through UserSettings and must reach both the
 * preference and the playing sources. The talker has a single source and a single prompt routine,
 * so a new prompt replaces the one before it. Most timing checks step the world's clock by hand
 * and allow for the length of a frame.
 */
#include "audio/back_ground_music.h"
#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engine/core/log.h"
#include "foundation/user_settings.h"
#include "tests/shell/shell_fixture.h"

namespace {

using usersettings::UserSettings;

TEST_F(ShellTest, FreshInstallTurnsAllThreeSwitchesOn) {
  world->Launch();
  auto& prefs = world->fakes.prefs;
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(prefs.GetInt("bgmusic", -1), 1);
  EXPECT_EQ(prefs.GetInt("sound", -1), 1);
  EXPECT_EQ(prefs.GetInt("autoplay", -1), 1);
  auto* settings = UserSettings::Instance.Get();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isBGMuiscOn && settings->isSoundsOn && settings->isAutoPlayOn);
}

TEST_F(ShellTest, OneMissingKeyResetsAllThreeToOn) {
  // Only "autoplay" is left out. The zeros stored here must then be overwritten with 1, as the
  // three keys count only as a complete set.
  world->fakes.prefs.SetInt("bgmusic", 0);
  world->fakes.prefs.SetInt("sound", 0);
  world->Launch();
  EXPECT_EQ(world->fakes.prefs.GetInt("bgmusic", -1), 1);
  EXPECT_EQ(world->fakes.prefs.GetInt("sound", -1), 1);
  EXPECT_EQ(world->fakes.prefs.GetInt("autoplay", -1), 1);
}

TEST_F(ShellTest, StoredSwitchesApplyFromTheStartOfALaterSession) {
  struct Case {
    int music, sound, autoplay;
  };
  for (Case c : {Case{1, 1, 0}, Case{0, 1, 1}, Case{1, 0, 1}, Case{1, 7, 1}}) {
    world.reset();
    world = std::make_unique<TestWorld>();
    // Makes this a later session, which gets the ordinary greeting. All three switches are stored
    // as well, so the reset to on does not step in.
    world->fakes.prefs.SetInt("SessionCounter", 3);
    world->fakes.prefs.SetInt("bgmusic", c.music);
    world->fakes.prefs.SetInt("sound", c.sound);
    world->fakes.prefs.SetInt("autoplay", c.autoplay);
    world->Launch();
    auto* settings = UserSettings::Instance.Get();
    EXPECT_EQ(settings->isBGMuiscOn, c.music == 1);
    EXPECT_EQ(settings->isSoundsOn, c.sound == 1);  // 7 counts as off
    EXPECT_EQ(settings->isAutoPlayOn, c.autoplay == 1);
    // The sound switch governs the voice prompts too, so with sounds off the greeting is not even
    // traced.
    EXPECT_EQ(Prompts().size(), c.sound == 1 ? 1u : 0u) << "greeting of a later session";
    EXPECT_EQ(BackGroundMusic::Instance->bgMusicSource->isPlaying(), c.music == 1);
  }
}

TEST_F(ShellTest, MusicOffPausesAndOnResumesWhereItStopped) {
  world->Launch();
  AudioSource* source = BackGroundMusic::Instance->bgMusicSource;
  ASSERT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.35f);  // the main-scene volume
  // Moves the track away from zero; otherwise resuming could not be told from starting over.
  world->Step(0.5);
  UserSettings::Instance->SetBGMusicVal(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(world->fakes.prefs.GetInt("bgmusic", -1), 0);
  // Read after the pause. The second that passes next must not move it.
  double heldAt = source->time();
  world->Step(1.0);
  UserSettings::Instance->SetBGMusicVal(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), heldAt, 1e-6);
}

TEST_F(ShellTest, MusicOffAtStartSetsTheTrackAndStartsItFromTheBeginningWhenTurnedOn) {
  world->fakes.prefs.SetInt("bgmusic", 0);
  world->fakes.prefs.SetInt("sound", 1);
  world->fakes.prefs.SetInt("autoplay", 1);
  world->Launch();
  AudioSource* source = BackGroundMusic::Instance->bgMusicSource;
  // The track is assigned even while music is off, so turning the switch on later has something to
  // play.
  EXPECT_NE(source->clip, nullptr);
  EXPECT_FALSE(source->isPlaying());
  UserSettings::Instance->SetBGMusicVal(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

TEST_F(ShellTest, TheSameEffectRestartsOnItsSourceAndAnotherGoesToAnIdleOrNewOne) {
  world->Launch();
  auto* effects = OtherAudioSources::Instance.Get();
  ASSERT_EQ(effects->PoolSize(), 1u);
  effects->PlayAudio(effects->button);
  world->Step(0.3);
  // The click from 0.3 s ago is still on its source, and the same clip takes that source again
  // instead of asking for another.
  effects->PlayAudio(effects->button);
  EXPECT_EQ(effects->PoolSize(), 1u);
  EXPECT_NEAR(effects->Pool()[0]->time(), 0.0, 1e-9);  // restarted, not stacked

  effects->PlayAudio(effects->swoosh);  // the click is still playing: a second source
  EXPECT_EQ(effects->PoolSize(), 2u);
  world->Step(1.1);  // both have ended: idle sources are reused
  effects->PlayAudio(effects->magical);
  effects->PlayAudio(effects->plop);
  EXPECT_EQ(effects->PoolSize(), 2u);
  // Both sources are now busy with other clips, and neither holds the click, so the pool has to
  // grow to three.
  effects->PlayAudio(effects->button);
  EXPECT_EQ(effects->PoolSize(), 3u);
  // Idle sources are taken from the front, so the first one went to the first effect asked for
  // after the pause.
  EXPECT_EQ(effects->Pool()[0]->clip, effects->magical);
}

TEST_F(ShellTest, SoundsOffPlaysNoEffectAndNoPromptAndTheSourcesKeepTheirClips) {
  world->Launch();
  world->Step(5.0);
  Talker* talker = Talker::Instance();
  // A marker clip: had a prompt touched the source while sounds were off, this clip would have
  // been replaced or cleared.
  auto kept = AudioClip::Create("kept", 1.0);
  talker->audioSource->clip = kept;
  UserSettings::Instance->SetSoundsVal(false);
  EXPECT_EQ(world->fakes.prefs.GetInt("sound", -1), 0);
  world->ClearEvents();
  auto* effects = OtherAudioSources::Instance.Get();
  effects->PlayAudio(effects->button);
  effects->PlayAudio(effects->swoosh);
  talker->PlayOnVideoDownload();
  world->Step(0.1);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(Prompts().empty());
  // Two different effects at once would have needed a second source, so the unchanged size shows
  // that the calls stopped before choosing one.
  EXPECT_EQ(effects->PoolSize(), 1u);
  EXPECT_EQ(talker->audioSource->clip, kept);
}

// ---- voice prompts ----

class TalkerTest : public ShellTest {
 protected:
  void SetUp() override {
    world->Launch();
    world->Step(5.0);  // the greeting is over
    talker = Talker::Instance();
    ASSERT_NE(talker, nullptr);
    world->ClearEvents();
  }
  // Seconds (from now) at which the talker's source changes clip, over `seconds`.
  std::vector<std::pair<double, std::string>> Record(double seconds) {
    // Samples the source once before each 10 ms frame and notes the time when a different clip is
    // playing than in the sample before. Silence is remembered as null, so the same clip counts
    // again after a gap. A start is seen up to one frame late, which the callers' tolerances allow
    // for.
    std::vector<std::pair<double, std::string>> starts;
    AudioClip* last = nullptr;
    double t0 = Time::time();
    for (int i = 0; i < static_cast<int>(seconds * 100); ++i) {
      AudioClip* now = talker->audioSource->isPlaying() ? talker->audioSource->clip.get() : nullptr;
      if (now && (now != last || talker->audioSource->time() < 0.011)) {
        if (now != last) starts.emplace_back(Time::time() - t0, now->name);
      }
      last = now;
      world->Frame(0.01);
    }
    return starts;
  }
  Talker* talker = nullptr;
};

TEST_F(TalkerTest, ThreeClipsOfOneAndAHalfSecondsStartAtZeroTwoAndFour) {
  // The pause is added after each clip has ended: 1.5 + 0.5 puts the starts at 0, 2 and 4 seconds.
  talker->delaybetweenClips = 0.5f;
  Talker::Clips clips = {AudioClip::Create("a", 1.5), AudioClip::Create("b", 1.5),
                         AudioClip::Create("c", 1.5)};
  talker->PlayAudio(clips);
  auto starts = Record(7.0);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].second, "a");
  EXPECT_NEAR(starts[0].first, 0.0, 0.011);
  EXPECT_EQ(starts[1].second, "b");
  // Each wait ends in the first frame at or past its deadline: a frame of slack per clip.
  EXPECT_NEAR(starts[1].first, 2.0, 0.011);
  EXPECT_EQ(starts[2].second, "c");
  EXPECT_NEAR(starts[2].first, 4.0, 0.021);
  EXPECT_EQ(talker->audioSource->clip, nullptr);  // cleared at the end
}

TEST_F(TalkerTest, ASecondPromptCutsTheFirstOff) {
  talker->onVideoDownload = {AudioClip::Create("download", 3.0)};
  talker->onNoInternetConnection = {AudioClip::Create("offline", 1.0)};
  talker->PlayOnVideoDownload();
  world->Step(0.5);
  talker->PlayOnNoInternetConnection();
  EXPECT_EQ(talker->audioSource->clip->name, "offline");
  // Runs past the 3 seconds of the first clip, so a sequence that was still waiting would have had
  // time to act on the source.
  world->Step(4.0);
  EXPECT_EQ(talker->audioSource->clip, nullptr);  // the cut-off sequence never came back
  auto prompts = Prompts();
  // Both requests are traced, also the one that was cut off.
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[1]["prompt"], "onNoInternetConnection");
}

TEST_F(TalkerTest, WordsFollowEachOtherEveryEightTenthsOfASecond) {
  // The clips last 2 seconds, so the 0.8 is counted from start to start and each word cuts off the
  // one before. The null entry is skipped without using up a turn; if it took one, the second word
  // would come after 1.6 seconds.
  talker->PlayWordplayObjectName(
      {AudioClip::Create("w1", 2.0), nullptr, AudioClip::Create("w2", 2.0)});
  auto starts = Record(2.0);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[1].first - starts[0].first, 0.8, 0.011);
}

TEST_F(TalkerTest, StopSilencesTheSourceAndClearsItsClip) {
  talker->onUpdateAvailable = {AudioClip::Create("update", 3.0)};
  talker->PlayOnUpdateAvailable();
  world->Step(0.2);
  talker->Stop();
  EXPECT_FALSE(talker->audioSource->isPlaying());
  EXPECT_EQ(talker->audioSource->clip, nullptr);
  // The routine has to end along with the sound, or it would wake up later and go on with its
  // sequence.
  EXPECT_FALSE(talker->IsRoutineRunning(Talker::PROMPT_ROUTINE));
}

TEST_F(ShellTest, FirstSessionGreetsWithTheFirstTimeClipThenAnOrdinaryOne) {
  world->Launch();
  auto prompts = Prompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0]["prompt"], "onAppOpenedFirstTime");
  // The trace lists the whole sequence when the prompt begins, so both clips can be checked
  // without waiting for the second to play.
  ASSERT_EQ(prompts[0]["clips"].size(), 2u);
  EXPECT_NE(prompts[0]["clips"][0].get<std::string>().find("first_time"), std::string::npos);
  EXPECT_NE(prompts[0]["clips"][1].get<std::string>().find("on_app_opened_"), std::string::npos);
}

TEST_F(ShellTest, AnEmptyFirstTimeListSkipsToTheOrdinaryGreetingAtOnce) {
  world->fakes.prefs.SetInt("SessionCounter", 0);
  // Talker's Start has not run before the first frame: empty the list first.
  SceneManager::LoadScene("StartupScene");
  world->Frame();
  Talker::Instance()->onAppOpenedFirstTime.clear();
  // Ends any greeting already begun, so that the one checked below comes from the new call, made
  // with the list empty.
  Talker::Instance()->StopRoutine(Talker::PROMPT_ROUTINE);
  Talker::Instance()->PlayOnAppOpenedFirstTime();
  // No frame has passed since the call, so the ordinary clip must have started within it. A wait
  // for the missing clip would fail here.
  ASSERT_TRUE(Talker::Instance()->audioSource->isPlaying());
  EXPECT_NE(Talker::Instance()->audioSource->clip->name.find("on_app_opened_"), std::string::npos);
}

}  // namespace
