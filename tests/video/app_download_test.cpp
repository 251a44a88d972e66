// Downloads in the running app: the main scene's catalogue with its dialogs, toasts and
// voice prompts.

#include "engine/assets/assets.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "foundation/songs_constants.h"
#include "library/content_host_notice.h"
#include "tests/video/video_world.h"
#include "ui/dialog_box.h"

#include <gmock/gmock.h>

namespace {

// Serves as the button's object name, its identicalFileName and the file part of its address.
const std::string FIRST = "machli_jal_ki_rani";

// Runs the main scene against a scripted web and scripted permissions. Tests set the web's
// answers, launch, press buttons, step the time forward and then read the recorded events.
class AppDownloadTest : public VideoWorld {
 protected:
  // The asset root and screen size are set before the base class builds its world; TearDown
  // restores the root only after that world has been taken down.
  void SetUp() override {
    Assets::SetRoot(std::string(RHYMEBOX_SOURCE_DIR) + "/assets");
    Screen::SetSize(1920, 1080);
    VideoWorld::SetUp();
  }
  void TearDown() override {
    VideoWorld::TearDown();
    Assets::SetRoot("assets");
  }
  // Sets the permission before the app starts, gives the scene a second to come up, then drops the
  // start-up events so that tests see only what their own taps cause.
  void Launch(bool granted) {
    world.fakes.permissions.SetGranted(VideoButton::STORAGE_PERMISSION, granted);
    world.Launch();
    world.Step(1.0);
    world.ClearEvents();
  }
  // Has to equal the address the app asks for, since scripted answers and the checks on requests
  // are matched by it.
  std::string FirstUrl() const {
    return "https://cdn.rhymebox.example/tz/rhymes/android/hindi/videos/" + FIRST + ".mp4";
  }
  // Presses the component directly, without pointer input. The leading :: picks the global Button
  // type, because plain Button in these fixtures is the lookup of a video button by name.
  void Tap(const std::string& name) { world.Find(name)->GetComponent<::Button>()->Press(); }
  // Presses "OK" on the dialog box on top.
  void PressOk() {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    GameObject* box = world.Find("DialogBox");
    ASSERT_NE(box, nullptr);
    box->GetComponent<DialogBox>()->Button1_Solo->Press();
  }
  // Collects one field from each event of the given name, in order. Comparing the whole list
  // therefore also checks that nothing was said twice.
  std::vector<std::string> Texts(const std::string& event, const char* field = "text") {
    std::vector<std::string> out;
    for (const auto& e : world.Events(event)) out.push_back(e[field]);
    return out;
  }
};

TEST_F(AppDownloadTest, EveryVideoOfTheCatalogueIsAButtonNamedAfterIt) {
  Launch(true);
  ASSERT_EQ(SetVideoButtons::buttons->size(), 12u);
  for (VideoButton* button : SetVideoButtons::LiveButtons()) {
    EXPECT_EQ(button->gameObject()->name, button->identicalFileName);
    EXPECT_EQ(button->action, CurrentAction::Download);
  }
  EXPECT_EQ(SetVideoButtons::LiveButtons().front()->identicalFileName, FIRST);
  // Laid out with gaps, left to right.
  SetVideoButtons* row = SetVideoButtons::Instance;
  EXPECT_GT(row->space, 0.0f);
  EXPECT_LT(row->placeHolders[0].x, row->placeHolders[1].x);
}

TEST_F(AppDownloadTest, ASuccessfulDownloadSaysSoAndTheNextTapPlays) {
  web.Respond(FirstUrl(), std::string(5000, 'v'), 1000);
  Launch(true);
  Tap(FIRST);
  ASSERT_TRUE(world.StepUntil([this] { return world.Saw("download_done"); }, 10.0));
  // The toast and the prompt may come after the event, so time runs on before they are counted.
  world.Step(3.0);
  EXPECT_EQ(Texts("toast"), std::vector<std::string>{"successfully downloaded"});
  EXPECT_EQ(Texts("voice_prompt", "prompt"), std::vector<std::string>{"onVideoDownload"});
  // The same button now plays instead of downloading, because the finished download changed its
  // action.
  Tap(FIRST);
  world.Step(0.5);
  EXPECT_EQ(Texts("video_started", "name"), std::vector<std::string>{FIRST});
}

TEST_F(AppDownloadTest, WithoutAConnectionTheBadgeComesBackWithAToastAndAPrompt) {
  web.SetOnline(false);
  Launch(true);
  Tap(FIRST);
  world.Step(3.0);
  VideoButton* button = world.Find(FIRST)->GetComponent<VideoButton>();
  EXPECT_EQ(button->action, CurrentAction::Download);
  EXPECT_TRUE(button->download_btn->ActiveSelf());
  EXPECT_EQ(Texts("toast"), std::vector<std::string>{"No Internet Connection"});
  // "onVideoDownload" is heard here too, ahead of the failure, so that prompt is no sign of
  // success.
  EXPECT_EQ(Texts("voice_prompt", "prompt"),
            (std::vector<std::string>{"onVideoDownload", "onNoInternetConnection"}));
}

TEST_F(AppDownloadTest, AVideoThatArrivesDamagedSaysSoAndGivesTheBadgeBack) {
  // The failure kind selects the friendly toast, while the technical reason is kept for the
  // download_failed event. The button must return to its first state so that another tap can try
  // again.
  web.Fail(FirstUrl(), "mismatch: the SHA-256 of the file is 00, the content list says 11",
           DownloadFailure::Mismatch);
  Launch(true);
  Tap(FIRST);
  world.Step(3.0);
  VideoButton* button = world.Find(FIRST)->GetComponent<VideoButton>();
  EXPECT_EQ(button->action, CurrentAction::Download);
  EXPECT_FALSE(button->isDownloading);
  EXPECT_TRUE(button->download_btn->ActiveSelf());
  EXPECT_EQ(Texts("toast"),
            std::vector<std::string>{"the video arrived damaged, please tap it again"});
  EXPECT_EQ(Texts("download_failed", "reason"),
            std::vector<std::string>{
                "mismatch: the SHA-256 of the file is 00, the content list says 11"});
}

// The package's built-in host is a placeholder: a parent is told once the main screen is up,
// and a tap on a video tells again instead of starting a download that could only fail.
TEST_F(AppDownloadTest, WithoutAContentHostAParentIsToldAndNoDownloadStarts) {
  // Both settings are in place before the launch, because the notice appears at start-up and
  // quotes the settings path.
  SongsActivity::Constants::userSettingsFile.Get() = "/home/parent/.config/rhymebox/settings.json";
  SongsActivity::Constants::tellMissingContentHost.Get() = true;
  ASSERT_FALSE(SongsActivity::Constants::HasContentHost());
  world.fakes.permissions.SetGranted(VideoButton::STORAGE_PERMISSION, true);
  // Launch() is not used here: it clears the events, and with them the start-up dialog under test.
  world.Launch();
  world.Step(1.0);
  const std::string notice = ContentHostNotice::Text();
  EXPECT_NE(notice.find("/home/parent/.config/rhymebox/settings.json"), std::string::npos);
  EXPECT_EQ(Texts("dialog_shown"), std::vector<std::string>{notice});
  PressOk();
  // Without this the list below would hold the start-up notice as well as the one caused by the
  // tap.
  world.ClearEvents();
  Tap(FIRST);
  world.Step(1.0);
  EXPECT_EQ(Texts("dialog_shown"), std::vector<std::string>{notice});
  EXPECT_FALSE(world.Saw("download_started"));
  EXPECT_TRUE(web.Requested().empty() ||
              std::none_of(web.Requested().begin(), web.Requested().end(),
                           [](const std::string& url) { return url.ends_with(".mp4"); }));
  EXPECT_EQ(world.Find(FIRST)->GetComponent<VideoButton>()->action, CurrentAction::Download);
}

TEST_F(AppDownloadTest, AGrantedPermissionStartsNothingUntilTheNextTap) {
  // The order is tap, explaining dialog, OK, system request, and only then the scripted grant. The
  // answer for the video is registered early, so a download begun too soon would show up among the
  // requests.
  world.fakes.permissions.autoAnswer = PermissionAnswer::Granted;
  web.Respond(FirstUrl(), std::string(10, 'v'));
  Launch(false);
  Tap(FIRST);
  world.Step(0.5);
  EXPECT_EQ(Texts("dialog_shown"), std::vector<std::string>{VideoButton::VIDEO_PERM_NOT_GRANTED});
  PressOk();
  world.Step(1.0);
  EXPECT_EQ(world.fakes.permissions.requested.size(), 1u);
  EXPECT_THAT(web.Requested(), ::testing::Not(::testing::Contains(FirstUrl())));
  // Only this second tap, with the permission now held, starts the download.
  Tap(FIRST);
  ASSERT_TRUE(world.StepUntil([this] { return world.Saw("download_done"); }, 10.0));
}

TEST_F(AppDownloadTest, ADeniedPermissionAsksAgainAndThenOpensTheSettingsPage) {
  world.fakes.permissions.autoAnswer = PermissionAnswer::Denied;
  Launch(false);
  Tap(FIRST);
  world.Step(0.5);
  PressOk();
  world.Step(1.0);
  // Events are not cleared in between, so this counts the first dialog and the one that follows
  // the refusal.
  EXPECT_EQ(Texts("dialog_shown").size(), 2u);
  EXPECT_EQ(world.fakes.permissions.openAppSettingsCount, 0);
  // OK on the second dialog opens the settings page instead of asking again; the count was still 0
  // before it.
  PressOk();
  world.Step(0.5);
  EXPECT_EQ(world.fakes.permissions.openAppSettingsCount, 1);
  EXPECT_THAT(web.Requested(), ::testing::Not(::testing::Contains(FirstUrl())));
}

}  // namespace
