// The parents' corner in the running app: the gated option tray, the settings popup with its
// switches, erasing the videos (also while one downloads), the privacy page and what the
// device stores.

#include "menus/settings_popup.h"
#include "audio/back_ground_music.h"
#include "engine/assets/blank_image_loader.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_switch.h"
#include "engine/ui/text.h"
#include "foundation/bedtime.h"
#include "foundation/scene_delegates.h"
#include "foundation/texts.h"
#include "foundation/user_settings.h"
#include "foundation/watch_limit.h"
#include "library/set_video_buttons.h"
#include "library/video_button.h"
#include "menus/button_animator_handler.h"
#include "menus/option_panel.h"
#include "menus/stored_videos.h"
#include "parents/bedtime_popup.h"
#include "parents/week_chart.h"
#include "parents/week_popup.h"
#include "platform/fake/fake_web.h"
#include "platform/platform.h"
#include "platform/web.h"
#include "tests/platform/temp_dir.h"
#include "tests/shell/settings_fixture.h"
#include "ui/dialog_box.h"
#include "ui/panel_counter.h"
#include "ui/pop_up.h"

#include <filesystem>

namespace {

// Goes through the tray's three ways. A press with no completed hold brings up the gate but leaves
// the tray shut, a press with the hold opens the tray, and a press while the tray is open shuts it
// without bringing up the gate again.
TEST_F(SettingsTest, TheTrayOpensOnlyAfterACompletedHoldAndClosesWithoutOne) {
  Launch();
  Press("OptionsButton");
  world->Step(0.6);
  EXPECT_TRUE(ButtonAnimatorHandler::Instance->IsOpen());
  EXPECT_FALSE(OptionPanel::Instance->IsTrayOpen());
  ButtonAnimatorHandler::Instance->Close(false);  // the gate's close button
  world->Step(0.5);
  EXPECT_FALSE(OptionPanel::Instance->IsTrayOpen());

  Press("OptionsButton");
  HoldGate();
  EXPECT_TRUE(OptionPanel::Instance->IsTrayOpen());
  // The two presses above brought up the gate, so the events so far are dropped. The check for
  // gate_opened then speaks only of the press that closes the tray.
  world->ClearEvents();
  Press("OptionsButton");
  world->Step(0.6);
  EXPECT_FALSE(OptionPanel::Instance->IsTrayOpen());
  EXPECT_FALSE(world->Saw("gate_opened"));
  EXPECT_FALSE(ButtonAnimatorHandler::Instance->IsOpen());
}

// The values are in the fake store before Launch(), so the popup is judged by what a start finds
// there and not by clicks made in this run.
TEST_F(SettingsTest, ThePopupShowsTheVersionAndTheStoredSwitches) {
  world->fakes.prefs.SetInt("bgmusic", 1);
  world->fakes.prefs.SetInt("sound", 0);
  world->fakes.prefs.SetInt("autoplay", 7);  // not 1: off
  Launch();
  OpenSettings();
  SettingsPopup* popup = SettingsPopup::Instance;
  EXPECT_TRUE(popup->animator->IsInState("Open"));
  EXPECT_EQ(popup->versionText->text, "v : 1.34");
  EXPECT_TRUE(popup->_bgmusic->IsOn());
  EXPECT_FALSE(popup->_sound->IsOn());
  EXPECT_FALSE(popup->_autoplay->IsOn());
  EXPECT_EQ(popup->_sound->background->sprite.name, popup->_sound->offSprite.name);
  EXPECT_EQ(popup->_bgmusic->background->sprite.name, popup->_bgmusic->onSprite.name);
}

// With nothing stored, all three switches start on. The first click has to turn each one off and
// the second on again, and after each click the flag in memory and the stored number must agree.
TEST_F(SettingsTest, EachSwitchStoresWhatTheUserMovedItTo) {
  Launch();
  OpenSettings();
  SettingsPopup* popup = SettingsPopup::Instance;
  auto* settings = usersettings::UserSettings::Instance.Get();
  struct Case {
    SpriteSwitch* sprite;
    const char* key;
    // Points into the live settings object, so each check reads the value as the last click left
    // it and not a copy from the start of the test.
    bool* flag;
  };
  for (const Case& c : {Case{popup->_bgmusic, "bgmusic", &settings->isBGMuiscOn},
                        Case{popup->_sound, "sound", &settings->isSoundsOn},
                        Case{popup->_autoplay, "autoplay", &settings->isAutoPlayOn}}) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(c.sprite->IsOn());
    c.sprite->OnPointerClick({});
    EXPECT_FALSE(*c.flag);
    // The default of -1 tells a missing key from a stored 0, so a click that stores nothing fails
    // here.
    EXPECT_EQ(world->fakes.prefs.GetInt(c.key, -1), 0);
    EXPECT_EQ(c.sprite->background->sprite.name, c.sprite->offSprite.name);
    c.sprite->OnPointerClick({});
    EXPECT_TRUE(*c.flag);
    EXPECT_EQ(world->fakes.prefs.GetInt(c.key, -1), 1);
  }
}

TEST_F(SettingsTest, MusicOffPausesTheMusicAndOnResumesIt) {
  Launch();
  OpenSettings();
  AudioSource* music = BackGroundMusic::Instance->bgMusicSource;
  // Without music playing at this point, the check after the first click would hold even if the
  // switch did nothing.
  ASSERT_TRUE(music->isPlaying());
  SettingsPopup::Instance->_bgmusic->OnPointerClick({});
  EXPECT_FALSE(music->isPlaying());
  SettingsPopup::Instance->_bgmusic->OnPointerClick({});
  EXPECT_TRUE(music->isPlaying());
}

// The click follows the setting as it was before the change. Going from on to off is heard exactly
// once, and going from off to on is silent.
TEST_F(SettingsTest, TurningSoundsOffStillClicksAndTurningThemOnDoesNot) {
  Launch();
  OpenSettings();
  world->ClearEvents();
  SettingsPopup::Instance->_sound->OnPointerClick({});
  EXPECT_EQ(Sounds(), std::vector<std::string>{"sound.click"});
  world->ClearEvents();
  SettingsPopup::Instance->_sound->OnPointerClick({});
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SettingsTest, TheWatchLimitChoiceIsStoredAndMarked) {
  // Pictures with names, to tell the marked button from the others.
  struct NamedPictures {
    // The member loader is built before this body runs, so its address is already good. The object
    // is declared before Launch(), which lets the launched scene load its pictures through it.
    NamedPictures() { Assets::SetImageLoader(&loader); }
    // Runs before the member loader is destroyed, so Assets is not left with a pointer to a loader
    // that is gone.
    ~NamedPictures() { Assets::SetImageLoader(nullptr); }
    BlankImageLoader loader;
  } pictures;
  Launch();
  OpenSettings();
  SettingsPopup* popup = SettingsPopup::Instance;
  // Collects the minutes of every button that carries the selected picture. Comparing the whole
  // list catches two marked buttons, or none, as well as the wrong one.
  auto marked = [popup] {
    std::vector<int32_t> on;
    for (const auto& choice : popup->watchLimitButtons) {
      if (choice.picture->sprite.name == popup->selectedSprite.name) on.push_back(choice.minutes);
    }
    return on;
  };
  EXPECT_EQ(marked(), std::vector<int32_t>{0});  // off by default
  EXPECT_EQ(popup->watchLimitText->text, "Watching time per day");
  Press("WatchLimit30");
  EXPECT_EQ(world->fakes.prefs.GetInt(WatchLimit::LIMIT_KEY, -1), 30);
  EXPECT_EQ(marked(), std::vector<int32_t>{30});
  EXPECT_EQ(popup->watchLimitText->text, "Watching time per day \u00b7 30 min left today");
  // Together with the loop below this makes 4 + 180 * 5 = 904 s. Of the 1800 s allowed, 896 s
  // remain, which is 14 min 56 s, and the line must show that as 15 min and not as 14.
  WatchLimit::Instance->AddPlayedSeconds(4.0);
  for (int i = 0; i < 180; ++i) WatchLimit::Instance->AddPlayedSeconds(5.0);  // 15 min
  // The popup is closed and opened again because its line was written before these seconds were
  // played.
  popup->Close(false);
  world->Step(0.5);
  popup->Open();  // brought up to date when it opens again
  EXPECT_EQ(popup->watchLimitText->text, "Watching time per day \u00b7 15 min left today");
  Press("WatchLimit0");
  EXPECT_FALSE(WatchLimit::Instance->IsOn());
  EXPECT_EQ(marked(), std::vector<int32_t>{0});
}

// Starts from the default span of 20:00 to 07:00 and moves both ends with the step buttons. A step
// is a quarter of an hour, and the times wrap at midnight in both directions.
TEST_F(SettingsTest, BedtimeIsSetFromTheSettingsInSteps) {
  Launch();
  OpenSettings();
  Press("BedtimeButton");
  world->Step(0.8);
  BedtimePopup* popup = BedtimePopup::Instance;
  EXPECT_TRUE(popup->animator->IsInState("Open"));
  EXPECT_FALSE(popup->onSwitch->IsOn());
  EXPECT_EQ(popup->spanText->text, BedtimePopup::OFF_TEXT);
  popup->onSwitch->OnPointerClick({});
  EXPECT_EQ(world->fakes.prefs.GetInt(Bedtime::ON_KEY, -1), 1);
  EXPECT_EQ(popup->spanText->text, "No videos from 20:00 to 07:00");

  Press("BedtimeFromLater");
  Press("BedtimeFromLater");
  // 29 steps of 15 min are 7 h 15 min, while 07:00 is only 7 h after midnight. The time therefore
  // ends 15 min before midnight, at 23:45. The two steps above moved the start from 20:00 to
  // 20:30.
  for (int i = 0; i < 29; ++i) Press("BedtimeToEarlier");  // back past midnight
  EXPECT_EQ(popup->fromText->text, "20:30");
  EXPECT_EQ(popup->toText->text, "23:45");
  EXPECT_EQ(popup->spanText->text, "No videos from 20:30 to 23:45");
  // The last event is read because earlier changes may have traced their own. It must carry the
  // end time after the final press.
  EXPECT_EQ(world->Events("bedtime_set").back()["to"], "23:45");
  // One step on from 23:45 must give 00:00 and not 24:00.
  Press("BedtimeToLater");
  EXPECT_EQ(popup->toText->text, "00:00");
}

TEST_F(SettingsTest, TheWeekOpensFromTheSettingsWithTodaysMinutes) {
  Launch();
  // 18 * 5 s are 90 s. The chart counts whole minutes, so this day must appear as 2 in the event
  // below.
  for (int i = 0; i < 18; ++i) WatchLimit::Instance->AddPlayedSeconds(5.0);  // a minute and a half
  OpenSettings();
  Press("WeekButton");
  world->Step(0.8);
  EXPECT_TRUE(WeekPopup::Instance->animator->IsInState("Open"));
  auto shown = world->Events("week_shown");
  // Stops the test unless there is exactly one event, since the next line reads shown[0].
  ASSERT_EQ(shown.size(), 1u);
  // Seven days with the oldest first, so today is the last number. The days before have no
  // minutes, as the app starts here with nothing stored.
  EXPECT_EQ(shown[0]["minutes"], nlohmann::json({0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(WeekPopup::Instance->chart->days.back().name->text, "Today");
  // No watch limit has been chosen in this test, so the chart has no line to draw for one.
  EXPECT_FALSE(WeekPopup::Instance->chart->limitLine->gameObject()->ActiveSelf());
}

TEST_F(SettingsTest, PrivacyOpensThePageOfTheSettingAfterACompletedHold) {
  Launch();
  OpenSettings();
  // The tray stays open, so the page asks for the hold each time: let go early, nothing opens.
  Press("PrivacyButton");
  world->Step(0.6);
  auto* hold = world->Find("HoldButton")->GetComponent<ButtonAnimator>();
  hold->OnPointerDown({});
  // Half a second is too short to complete the hold, so letting go has to cancel it. The further
  // half second after the release gives a late opening time to show itself.
  world->Step(0.5);
  hold->OnPointerUp({});
  world->Step(0.5);
  EXPECT_TRUE(world->fakes.urlOpener.openedUrls.empty());
  // The unfinished gate is closed first, so that the second press starts a new one and HoldGate()
  // begins its hold from nothing.
  ButtonAnimatorHandler::Instance->Close(false);
  world->Step(0.6);
  Press("PrivacyButton");
  HoldGate();
  EXPECT_EQ(world->fakes.urlOpener.openedUrls,
            std::vector<std::string>{"https://rhymebox.example/privacy.html"});
}

TEST_F(SettingsTest, EveryControlOfTheSettingsAnswersWithItsClick) {
  // The close button is given by its path from the root and the others by their bare name, the two
  // forms that TestWorld::Find() accepts.
  const char* controls[] = {"WatchLimit15",  "BedtimeButton",
                            "WeekButton",    "EraseVideosButton",
                            "PrivacyButton", "Canvas/Popups/SettingsPopup/Panel/CloseBtn"};
  Launch();
  for (const char* control : controls) {
    OpenSettings();
    // Opening the settings takes presses of its own, so their sounds are dropped before the
    // control is tried.
    world->ClearEvents();
    Press(control);
    // front() on an empty list is undefined, so the test has to stop here if nothing was heard.
    // Other sounds may follow the click, but the click must come first.
    ASSERT_FALSE(Sounds().empty()) << control;
    EXPECT_EQ(Sounds().front(), "sound.click") << control;
    // Brings the app back to its starting point for the next control. The panels close and get a
    // second to finish, then the tray is toggled shut, because OpenSettings() would otherwise
    // begin with an open tray.
    PanelCounter::Instance->CloseAllPanels();
    world->Step(1.0);
    Press("OptionsButton");  // the tray closes again
    world->Step(0.5);
  }
}

TEST_F(SettingsTest, AToastWithAPopupOpenShowsAtTheTopOverNoneOfItsButtons) {
  Launch();
  PopUp::PopIn("first");
  world->Step(0.2);
  // The pointer is read again after the second PopIn(), so the test relies on one toast object
  // being kept and moved, not replaced.
  GameObject* toast = world->Find("Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->transform.anchorMin.y, 0.0f);
  world->Step(3.0);
  OpenSettings();
  PopUp::PopIn("second");
  world->Step(0.2);
  // An anchor of 1 is the top edge and 0 the bottom one. The negative offset checked next puts the
  // toast below the top edge, inside the screen.
  EXPECT_EQ(toast->transform.anchorMin.y, 1.0f);
  EXPECT_LT(toast->transform.anchoredPosition.y, 0.0f);
}

TEST_F(SettingsTest, NoToTheEraseQuestionKeepsEveryVideo) {
  // A stored video has to exist beforehand, or an erase that ran in spite of the answer would
  // leave no trace to find.
  PlaceFile(FIRST, 10);
  Launch();
  OpenSettings();
  Press("EraseVideosButton");
  world->Step(0.5);
  auto shown = world->Events("dialog_shown");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["text"], "Erase all Videos?");
  // Asked as the warning it is, not as information.
  EXPECT_EQ(shown[0]["type"], "Warning");
  AnswerQuestion(false);
  EXPECT_TRUE(fs::exists(FileOf(FIRST)));
  EXPECT_FALSE(world->Saw("videos_erased"));
}

// Erasing loads a scene anew, which is where a handler could be subscribed a second time. Two
// rounds in one run show whether the count grows and whether the second erase works as the first
// did.
TEST_F(SettingsTest, TwoErasesInOneRunEmptyTheFolderAndSubscribeNothingTwice) {
  PlaceFile(FIRST, 10);
  PlaceFile(SECOND, 10);
  Launch();
  // Taken before the first erase and compared after each round, so one handler left over from a
  // reload is enough to fail.
  size_t handlers = SceneDelegates::Instance->MainSceneHandlerCount();
  ASSERT_EQ(ButtonOf(FIRST)->action, CurrentAction::Play);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The first round removed the folder, so the second one needs a file of its own to erase.
    if (round == 1) PlaceFile(SECOND, 10);
    OpenSettings();
    // Cleared after the settings are open, so the counts of scene_loaded and tray_closed below
    // belong to this round's erase alone.
    world->ClearEvents();
    Press("EraseVideosButton");
    world->Step(0.5);
    AnswerQuestion(true);
    world->Step(1.0);
    EXPECT_FALSE(fs::exists(data.path / "PlayLocalFolder"));
    EXPECT_EQ(world->Events("scene_loaded").size(), 1u);
    EXPECT_EQ(SceneDelegates::Instance->MainSceneHandlerCount(), handlers);
    // The tray was toggled shut, and each main-scene handler ran once: one close of the tray.
    EXPECT_FALSE(OptionPanel::Instance->IsTrayOpen());
    EXPECT_LE(world->Events("tray_closed").size(), 1u);
    // With no live buttons the loop below would check nothing and still pass.
    ASSERT_FALSE(SetVideoButtons::LiveButtons().empty());
    for (VideoButton* button : SetVideoButtons::LiveButtons()) {
      EXPECT_EQ(button->action, CurrentAction::Download) << button->identicalFileName;
      EXPECT_TRUE(button->download_btn->ActiveSelf());
    }
    EXPECT_EQ(StorageLine(), "No videos on this device");
    // Instance is read afresh and no popup pointer is carried over the erase, because a scene was
    // loaded in between. Closing the popup lets the next round open it again.
    SettingsPopup::Instance->Close(false);
    world->Step(0.5);
  }
}

TEST_F(SettingsTest, EraseDuringADownloadLeavesNoFileAndNoLaterWrite) {
  // Slow enough to be under way for the whole test: a partial file is on the disk.
  web.Respond(UrlOf(FIRST), std::string(10'000'000, 'v'), 1000);
  Launch();
  Press(FIRST);
  world->Step(0.5);
  ASSERT_TRUE(world->Saw("download_started"));
  // The body is written under the final name plus ".part". Its presence here proves that the erase
  // meets a download that has already put bytes on the disk.
  ASSERT_TRUE(fs::exists(FileOf(FIRST) + ".part"));
  // This share keeps the request alive whatever becomes of its button, so its outcome can still be
  // read after the erase.
  std::shared_ptr<FileDownload> request = ButtonOf(FIRST)->CurrentRequest();
  ASSERT_NE(request, nullptr);
  OpenSettings();
  Press("EraseVideosButton");
  world->Step(0.5);
  AnswerQuestion(true);
  // Checked before this test steps any further frames of its own. The request must already have
  // ended as aborted, and not merely finish later.
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Failure(), DownloadFailure::Aborted);
  world->Step(3.0);  // the rest of the body would have arrived by now
  EXPECT_FALSE(fs::exists(data.path / "PlayLocalFolder"));
  EXPECT_FALSE(world->Saw("download_done"));
  EXPECT_EQ(world->Events("download_cancelled").size(), 1u);
  EXPECT_EQ(ButtonOf(FIRST)->action, CurrentAction::Download);
}

// Sizes are in millions of bytes. 4'200'000 is shown as 4.2 MB, and with 6'800'000 more the sum of
// 11'000'000 is shown as 11 MB, without a decimal.
TEST_F(SettingsTest, TheStorageLineFollowsDownloads) {
  PlaceFile(FIRST, 4'200'000);
  web.Respond(UrlOf(SECOND), std::string(6'800'000, 'v'));
  Launch();
  OpenSettings();
  EXPECT_EQ(StorageLine(), "1 video \u00b7 4.2 MB");
  SettingsPopup::Instance->Close(false);
  world->Step(0.5);
  Press(SECOND);
  ASSERT_TRUE(world->StepUntil([this] { return world->Saw("download_done"); }, 10.0));
  // The popup was closed before the download and is not opened again here, so the line has to
  // follow the finished download by itself.
  EXPECT_EQ(StorageLine(), "2 videos \u00b7 11 MB");
}

TEST(StoredVideosTest, CountsFinishedVideosOnlyAndDescribesThemForParents) {
  TempDir data;
  auto place = [&](const std::string& rel, size_t bytes) {
    fs::create_directories(fs::path(data / rel).parent_path());
    WriteText(data / rel, std::string(bytes, 'v'));
  };
  // A folder that does not exist counts as no videos and is not an error.
  EXPECT_EQ(StoredVideos::Measure(data / "missing").count, 0);
  // The one file that counts, as its name matches its folder. The two placed next must change
  // neither the count nor the bytes.
  place("a/a.mp4", 1'500'000);
  place("b/b.mp4.part", 9'000'000);  // a download under way
  place("c/other.mp4", 9'000'000);   // not a video of this layout
  StoredVideos stored = StoredVideos::Measure(data.path.string());
  EXPECT_EQ(stored.count, 1);
  EXPECT_EQ(stored.bytes, 1'500'000u);

  struct Case {
    int count;
    uint64_t bytes;
    const char* line;
  };
  // Each case sits at a turn in the wording. 20'000 bytes would round to 0.0 MB, so they read as
  // less than 0.1 MB. 4'249'999 stays just under the step to 4.3, 61.4 MB loses its decimal, and
  // 2'549 MB moves on to GB.
  for (const Case& c :
       {Case{0, 0, "No videos on this device"}, Case{1, 20'000, "1 video \u00b7 less than 0.1 MB"},
        Case{1, 4'249'999, "1 video \u00b7 4.2 MB"}, Case{12, 61'400'000, "12 videos \u00b7 61 MB"},
        Case{3, 2'549'000'000, "3 videos \u00b7 2.5 GB"}}) {
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as a separator between macro arguments.
    EXPECT_EQ((StoredVideos{c.count, c.bytes}.Describe()), c.line);
  }
}

TEST(StoredVideosTest, WhatTheHostSaysOfItsStorageIsWordedInTheAppsLanguage) {
  // The host's second figure has three states. Only yes and no add words to the line, and unknown
  // adds none.
  constexpr int NO = 0, YES = 1, UNKNOWN = -1;
  struct Case {
    Language language;
    StoredVideos stored;
    StorageFigures storage;
    const char* line;
  };
  // Zero free bytes are a real answer and are shown as 0 MB, while a negative figure leaves that
  // part out. 850'400'000 becomes 850 MB and 10'740'000'000 becomes 10.7 GB. The Hindi lines join
  // their parts with commas instead of dots.
  const Case cases[] = {
      {Language::English,
       {12, 61'400'000},
       {10'740'000'000, NO},
       "12 videos \u00b7 61 MB \u00b7 10.7 GB free \u00b7 may be cleared"},
      {Language::English,
       {},
       {850'400'000, YES},
       "No videos on this device \u00b7 850 MB free \u00b7 kept safe"},
      // Rounded to 1000 MB, so shown in GB.
      {Language::English,
       {1, 4'200'000},
       {999'600'000, UNKNOWN},
       "1 video \u00b7 4.2 MB \u00b7 1.0 GB free"},
      {Language::English, {}, {0, UNKNOWN}, "No videos on this device \u00b7 0 MB free"},
      {Language::English, {1, 4'200'000}, {-1, YES}, "1 video \u00b7 4.2 MB \u00b7 kept safe"},
      {Language::English, {}, {}, "No videos on this device"},  // the desktop: nothing to add
      {Language::Hindi,
       {12, 61'400'000},
       {10'740'000'000, NO},
       "12 वीडियो, 61 एमबी, 10.7 जीबी खाली, मिटाए जा सकते हैं"},
      {Language::Hindi,
       {},
       {850'400'000, YES},
       "इस डिवाइस पर कोई वीडियो नहीं है, 850 एमबी खाली, सुरक्षित रखे गए"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Texts::SetLanguage(c.language);
    EXPECT_EQ(c.stored.Describe(c.storage), c.line);
  }
  // The language is shared by the whole process, so it is put back for the tests that run after
  // this one.
  Texts::SetLanguage(Language::English);
}

TEST_F(SettingsTest, TheStorageLineCarriesWhatTheHostSaysOfItsStorageInTheChosenLanguage) {
  // Set before Launch(), so the host already has its answer when the settings first ask: 9.1 GB
  // free and storage that is kept.
  world->fakes.host.storage = {9'100'000'000, 1};
  Launch();
  OpenSettings();
  EXPECT_EQ(StorageLine(), "No videos on this device \u00b7 9.1 GB free \u00b7 kept safe");
  // The popup stays open during the change, so the line must be worded anew without being opened
  // again.
  Texts::SetLanguage(Language::Hindi);
  EXPECT_EQ(StorageLine(), "इस डिवाइस पर कोई वीडियो नहीं है, 9.1 जीबी खाली, सुरक्षित रखे गए");
  Texts::SetLanguage(Language::English);
}

}  // namespace
