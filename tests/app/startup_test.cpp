/*
 * Drives the app through launches, restarts and scene loads in a simulated world, with fakes for
 * the preferences, the host and the remote configuration. The tests set up stored or remote values
 * first, launch where the case needs it, then compare the app's state and its trace events with
 * fixed expectations. Where a test needs a later session, it calls Restart and then Launch on the
 * same world, so what the first run stored is still there.
 */
#include "engine/ui/slider.h"
#include "foundation/app_constants.h"
#include "foundation/date_utils.h"
#include "foundation/dont_destroy.h"
#include "foundation/local_storage.h"
#include "foundation/scene_delegates.h"
#include "foundation/songs_constants.h"
#include "monetisation/ad_ids.h"
#include "monetisation/remote_service.h"
#include "platform/settings.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using SongsActivity::Constants;

// Keeps the order of the trace, so a comparison with a list checks the sequence of scenes as well
// as their names.
std::vector<std::string> SceneLoads(const TestWorld& world) {
  std::vector<std::string> scenes;
  for (const auto& e : world.Events("scene_loaded")) scenes.push_back(e["scene"]);
  return scenes;
}

TEST(StartupTest, FirstLaunchCountsTheSessionRecordsTheInstallMomentAndReachesTheMainScene) {
  TestWorld world;
  world.Launch();
  EXPECT_EQ(SceneLoads(world),
            (std::vector<std::string>{"StartupScene", "IntroScene", "MainScene"}));
  EXPECT_EQ(LocalStorage::GetSessionCount(), 1);
  EXPECT_EQ(LocalStorage::GetDaysSinceInstalled(), 0);
  EXPECT_FALSE(LocalStorage::IsRateUsApplicable());
  DateTime installed = DateUtils::GetDateTime(AppConstants::INSTALLTIMESTAMP);
  // The install moment is compared with a fixed UTC time, not with the clock of the machine that
  // runs the test.
  EXPECT_EQ(*installed.ToUnixSeconds(), TestWorld::Utc(2026, 12, 23, 9, 0, 0));
  EXPECT_FALSE(world.fakes.host.loggerEnabled);
  EXPECT_EQ(world.fakes.host.sleepTimeout, -1);
  EXPECT_EQ(world.fakes.host.targetFrameRate, 60);
  auto session = world.Events("session");
  // An ASSERT, because the next line indexes the first event and must not run on an empty list.
  ASSERT_EQ(session.size(), 1u);
  EXPECT_EQ(session[0]["count"], 1);
  // Counters are on disk at once.
  EXPECT_GE(world.fakes.prefs.saveCount, 2);
}

TEST(StartupTest, LaterLaunchesAgeTheInstallMomentInWholeDays) {
  struct Case {
    int64_t secondsLater;
    int expectedDays;
  };
  // Whole days are cut toward zero: 30 hours is 108000 s, or 1 day; one second short of a day is
  // 0. Minus 25 hours is -90000 s, about -1.04 days, and gives -1 where rounding down would give
  // -2.
  const Case cases[] = {
      {30 * 3600, 1}, {86399, 0}, {86400, 1}, {-25 * 3600, -1}, {10 * 86400 + 5, 10}};
  for (const Case& c : cases) {
    TestWorld world;
    world.Launch();
    world.Restart();
    // The clock moves between the two runs, so the second launch sees an install moment that lies
    // this far back, or ahead for the negative case.
    world.JumpWallClock(c.secondsLater);
    world.Launch();
    EXPECT_EQ(LocalStorage::GetSessionCount(), 2) << c.secondsLater;
    EXPECT_EQ(LocalStorage::GetDaysSinceInstalled(), c.expectedDays) << c.secondsLater;
  }
}

// Two conditions must hold together: a second session or later, and a rated flag that is not set.
// The test flips the flag both ways within one session to show that it is read afresh.
TEST(StartupTest, RateUsAppliesFromTheSecondSessionUntilRated) {
  TestWorld world;
  world.Launch();
  world.Restart();
  world.Launch();
  EXPECT_TRUE(LocalStorage::IsRateUsApplicable());
  LocalStorage::SetIsAppRated(true);
  EXPECT_TRUE(LocalStorage::HasEverRated());
  EXPECT_FALSE(LocalStorage::IsRateUsApplicable());
  LocalStorage::SetIsAppRated(false);
  // The default of -1 tells a stored 0 from a missing key: taking the rating back writes the key,
  // it does not remove it.
  EXPECT_EQ(world.fakes.prefs.GetInt("hasratedapp", -1), 0);
  EXPECT_TRUE(LocalStorage::IsRateUsApplicable());
}

TEST(StartupTest, PauseAndResumeAreNoNewSession) {
  TestWorld world;
  world.Launch();
  world.engine().SetApplicationPaused(true);
  world.Step(1.0);
  world.engine().SetApplicationPaused(false);
  world.Step(1.0);
  EXPECT_EQ(LocalStorage::GetSessionCount(), 1);
}

TEST(StartupTest, ASessionCountAtTheIntMaximumStaysThere) {
  TestWorld world;
  // One more than this value would overflow a signed 32-bit integer, so the launch must leave the
  // count alone instead of adding to it.
  world.fakes.prefs.SetInt("SessionCounter", std::numeric_limits<int32_t>::max());
  world.Launch();
  EXPECT_EQ(LocalStorage::GetSessionCount(), std::numeric_limits<int32_t>::max());
}

TEST(StartupTest, MissingInstallKeysOnALaterStartSetTheInstallMomentThen) {
  TestWorld world;
  // Stored data with a session count but no install moment; the launch below counts on from 4 to
  // 5.
  world.fakes.prefs.SetInt("SessionCounter", 4);
  // A key that was never saved reads as the present moment, hence a difference of 0.
  EXPECT_EQ(DateUtils::DifferenceInTimeFromNow_SEC("NeverSaved_"), 0);
  // Moves the clock away from the world's starting time, so the last check can tell a moment taken
  // at launch from one taken earlier.
  world.JumpWallClock(1000);
  world.Launch();
  EXPECT_EQ(LocalStorage::GetSessionCount(), 5);
  EXPECT_EQ(LocalStorage::GetDaysSinceInstalled(), 0);
  EXPECT_EQ(*DateUtils::GetDateTime("InstallTimeStamp_").ToUnixSeconds(), world.WallClock());
}

TEST(StartupTest, InvalidStoredDateTimesReadAsNow) {
  TestWorld world;
  // Each entry breaks one field: 30 February, month 13, year 0, hour 24, second 60.
  const DateTime invalid[] = {{2026, 2, 30, 0, 0, 0},
                              {2026, 13, 1, 0, 0, 0},
                              {0, 1, 1, 0, 0, 0},
                              {2026, 1, 1, 24, 0, 0},
                              {2026, 1, 1, 0, 0, 60}};
  for (const DateTime& d : invalid) {
    DateUtils::SaveDateTime("T_", d);
    EXPECT_EQ(DateUtils::GetDateTime("T_"), DateTime::FromUnixSeconds(world.WallClock()));
  }
  // The counterpart to the list above: a leap day at the last second of the day is valid and comes
  // back unchanged.
  DateUtils::SaveDateTime("T_", {2024, 2, 29, 23, 59, 59});
  EXPECT_EQ(DateUtils::GetDateTime("T_"), (DateTime{2024, 2, 29, 23, 59, 59}));
  // Far from now the difference saturates instead of wrapping around.
  DateUtils::SaveDateTime("T_", {1, 1, 1, 0, 0, 0});
  // From year 1 to the world's 2026 is roughly 64 billion seconds, while the 32-bit maximum of
  // 2147483647 covers only about 68 years.
  EXPECT_EQ(DateUtils::DifferenceInTimeFromNow_SEC("T_"), std::numeric_limits<int32_t>::max());
}

TEST(StartupTest, DeleteFolderRemovesATreeAndIgnoresAMissingOne) {
  TestWorld world;
  auto dir = std::filesystem::temp_directory_path() / "rhymebox-delete-test";
  std::filesystem::create_directories(dir / "a" / "b");
  std::ofstream(dir / "a" / "b" / "f.mp4") << "x";
  // Deleting a missing path must not throw, nor touch the tree beside it.
  LocalStorage::DeleteFolder((dir / "missing").string());
  EXPECT_TRUE(std::filesystem::exists(dir / "a" / "b" / "f.mp4"));
  LocalStorage::DeleteFolder(dir.string());
  EXPECT_FALSE(std::filesystem::exists(dir));
}

// ---- remote switches ----

TEST(RemoteSwitchesTest, WithoutRemoteSettingsEverySwitchKeepsItsBuiltInValue) {
  // No remote value is set before the launch, so these checks pin the built-in defaults; a changed
  // default has to be changed here too.
  TestWorld world;
  world.Launch();
  EXPECT_TRUE(Constants::_initialized);
  EXPECT_FALSE(Constants::DISABLE_ADS);
  EXPECT_EQ(Constants::SHOW_AD_AFTER_ITRRATION, 2);
  EXPECT_FALSE(Constants::EU_USER);
  EXPECT_FALSE(Constants::autoDownloadEnabled);
  EXPECT_FLOAT_EQ(Constants::promo_server_version(), 1.0f);
  EXPECT_EQ(RemoteService::BANNER_NETWORKS_KEY(), "superawesome|adex|readadex|admob");
  EXPECT_EQ(RemoteService::INTERESTIAL_NETWORKS_KEY(),
            "superawesome|adex|readadex|admob|kidoz|local");
  EXPECT_EQ(RemoteService::REWARD_NETWORKS_KEY(), "superawesome");
  EXPECT_TRUE(AdIds::adexEnabled && AdIds::readAdexEnabled && AdIds::superAwesomeEnabled);
  EXPECT_TRUE(AdIds::kidozEnabled());
  EXPECT_TRUE(AdIds::childAdsAllowed);
  EXPECT_TRUE(RemoteService::CHILD_AD_ALLOWED());
}

TEST(RemoteSwitchesTest, RemoteValuesAreReadOnceAndWrongTypesKeepTheDefault) {
  TestWorld world;
  // A reference, so that the values set after the launch reach the same fake the app reads from.
  auto& remote = world.fakes.remoteConfig;
  remote.Set("songs_cdn_prefix", "http://127.0.0.1:9/tz/rhymes/android");
  remote.Set("disable_ads_ver", true);
  remote.Set("ad_itration", "5");  // a string where an int is asked
  remote.Set("eu_user", true);
  remote.Set("auto_download_enabled", true);
  remote.Set("promo_version_key", 3.5);
  remote.Set("AdEx_enable", false);
  world.Launch();
  EXPECT_EQ(Constants::SONGS_CDN_PREFIX, "http://127.0.0.1:9/tz/rhymes/android");
  EXPECT_TRUE(Constants::DISABLE_ADS);
  EXPECT_EQ(Constants::SHOW_AD_AFTER_ITRRATION, 2);
  EXPECT_TRUE(Constants::EU_USER);
  EXPECT_TRUE(Constants::autoDownloadEnabled);
  // The promo version is looked up in the stored preferences, which shows that the launch saved
  // the remote value there.
  EXPECT_FLOAT_EQ(world.fakes.prefs.GetFloat("promo_version_key", 0), 3.5f);
  EXPECT_FALSE(AdIds::adexEnabled);
  EXPECT_TRUE(AdIds::readAdexEnabled);

  // A value arriving later in the run waits for the next start.
  remote.Set("ad_itration", 7);
  remote.Set("disable_ads_ver", false);
  // 7 is a proper integer and would be accepted at a launch, so the 2 below shows that a repeated
  // Initialize does not read the remote values again.
  Constants::Initialize();
  EXPECT_EQ(Constants::SHOW_AD_AFTER_ITRRATION, 2);
  EXPECT_TRUE(Constants::DISABLE_ADS);
  // The kidoz switch is read afresh each time.
  remote.Set("kidoz_enabled_key", false);
  EXPECT_FALSE(AdIds::kidozEnabled());
}

TEST(RemoteSwitchesTest, AdIterationIsAtLeastOneVideo) {
  // Values below 1 are raised to 1 (0 and -3 both give 1), and 4 passes unchanged. The first pair
  // is spelled out to fix the element type for the braced ones after it.
  for (auto [remoteValue, expected] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {4, 4}}) {
    TestWorld world;
    world.fakes.remoteConfig.Set("ad_itration", remoteValue);
    world.Launch();
    EXPECT_EQ(Constants::SHOW_AD_AFTER_ITRRATION, expected) << "remote " << remoteValue;
  }
}

// ---- scene flow ----

struct MainSceneCounter {
  int calls = 0;
  void OnMainScene() { ++calls; }
};

TEST(SceneFlowTest, TheLoadingBarStartsAtZeroFollowsTheScaledProgressAndHidesAtTheEnd) {
  TestWorld world;
  world.engine().SetBackgroundLoadFrames(9);  // 0.1 per frame
  SceneManager::LoadScene("StartupScene");
  world.Frame();
  // Held weakly because the slider goes away with its scene; the wait further down ends when this
  // reference turns empty.
  WeakRef<Slider> slider = world.Find("LoadingBar")->GetComponent<Slider>();
  std::vector<float> values;
  bool hidden = false;
  slider->onValueChanged.Subscribe(Delegate<float>::Function([&](float v) {
    values.push_back(v);
    // Overwritten at each value, so after the load it tells whether the bar was already hidden
    // when the last value arrived.
    hidden = !slider->gameObject()->ActiveSelf();
  }));
  world.Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);  // shown at 0 in its first frame
  world.StepUntil([&] { return !slider; }, 5.0);
  ASSERT_EQ(values.size(), 9u);  // 0.1 / 0.9 ... 0.8 / 0.9, then 1
  // The last value is left out here, since it is checked on its own as exactly 1. For i = 0 the
  // expected value is 0.1 / 0.9, about 0.111; for i = 7 it is 0.8 / 0.9, about 0.889.
  for (size_t i = 0; i + 1 < values.size(); ++i) {
    EXPECT_NEAR(values[i], (0.1f * static_cast<float>(i + 1)) / 0.9f, 1e-4);
  }
  EXPECT_FLOAT_EQ(values.back(), 1.0f);
  EXPECT_FALSE(hidden);  // hidden right after the last value
  EXPECT_EQ(SceneManager::GetActiveScene().name, "IntroScene");
}

TEST(SceneFlowTest, ReloadingTheMainSceneRunsItsHandlersAgainButTheLauncherOnlyOnce) {
  TestWorld world;
  world.Launch();
  ASSERT_NE(SceneDelegates::Instance, nullptr);
  // The launcher left; the main buttons, the option tray, the background music and the
  // push-message set-up stay.
  EXPECT_EQ(SceneDelegates::Instance->MainSceneHandlerCount(), 4u);
  // Subscribed after the launch, so the launch's own arrival in the main scene is not counted and
  // the two loads below give 2.
  MainSceneCounter counter;
  SceneDelegates::Instance->SubscribeMainScene(&counter, &MainSceneCounter::OnMainScene);
  SceneManager::LoadScene("MainScene");
  world.Frame();
  SceneManager::LoadScene("MainScene");
  world.Frame();
  EXPECT_EQ(counter.calls, 2);
  EXPECT_EQ(SceneDelegates::Instance->currentScene, "MainScene");

  SceneManager::LoadScene("IntroScene");  // only AnyScene would fire
  world.Frame();
  EXPECT_EQ(counter.calls, 2);
  // The counter is declared after the world and is destroyed before it, so its handler must be
  // taken off while the object still lives.
  SceneDelegates::Instance->UnsubscribeMainScene(&counter, &MainSceneCounter::OnMainScene);
}

TEST(SceneFlowTest, ASecondPersistentObjectDestroysItselfAndLeavesTheInstance) {
  TestWorld world;
  world.Launch();
  auto* original = DontDestroy_SceneObject::Instance();
  ASSERT_NE(original, nullptr);
  SceneManager::LoadScene("StartupScene");  // a scene that holds another copy
  world.Frame();
  world.Frame();
  EXPECT_EQ(DontDestroy_SceneObject::Instance(), original);
  int copies = 0;
  // The comparison adds 0 or 1, so this counts the root objects with that name.
  for (GameObject* root : world.engine().AllRoots()) copies += root->name == "AppObjects";
  EXPECT_EQ(copies, 1);
}

}  // namespace

namespace {
// Checks the form of the account values, such as a separator or a length, and not the values
// themselves.
TEST(AdConfigurationTest, AccountValuesComeFromTheBuiltInSettingsInTheirForms) {
  TestWorld world;
  EXPECT_EQ(RemoteService::ADMOB_ID_KEY().find('~') != std::string::npos, true);
  EXPECT_EQ(RemoteService::ADMOB_BANNER_ADS_KEY().find('/') != std::string::npos, true);
  EXPECT_EQ(RemoteService::READ_ADEX_BANNER_ADS_KEY().front(), '/');
  // The ids sit in wrappers; `&*` reaches the string inside each, so the loop can go over plain
  // pointers without copies.
  for (const std::string* id :
       {&*AdIds::saTabBannerId, &*AdIds::saMobBannerId, &*AdIds::saTabInterstitialId,
        &*AdIds::saMobInterstitialId, &*AdIds::saVideoId}) {
    EXPECT_EQ(id->size(), 5u);
  }
  EXPECT_NE(AdIds::saTabBannerId, AdIds::saMobBannerId);
  // The same key was read above with its built-in value, so this shows that the getter asks the
  // remote configuration on each call, even without a launch.
  world.fakes.remoteConfig.Set("ADMOB_BANNER_ADS_KEY", "ca-app-pub-9/9");
  EXPECT_EQ(RemoteService::ADMOB_BANNER_ADS_KEY(), "ca-app-pub-9/9");
}
}  // namespace
