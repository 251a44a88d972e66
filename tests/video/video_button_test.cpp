/*
 * Drives catalogue buttons through tapping, downloading, hiding and playing against a scripted web
 * client and a temporary data folder. A test usually scripts replies and places files first and
 * builds the row afterwards, because the buttons take their first state from what is on the device
 * when the row starts. Taps then start requests, and stepping the world moves them on. Outcomes
 * are read from the button's flags and visuals, the files on disk, the URLs requested and the
 * logged events, so a change to the download flow has to keep all of these in step.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "platform/web.h"
#include "scenes/player_screen.h"
#include "tests/video/video_world.h"

namespace {

class VideoButtonTest : public VideoWorld {
 protected:
  // The base set-up runs first, since it points the data path at the temporary folder and installs
  // the fake web client. Storage permission is granted here so that each tap below is tested with
  // it already held.
  void SetUp() override {
    VideoWorld::SetUp();
    world.fakes.permissions.SetGranted(VideoButton::STORAGE_PERMISSION, true);
  }
  // Presses the engine's Button component rather than calling the video button, so the click
  // wiring is tested too. The name must belong to an object in the scene, because the lookup
  // result is used directly.
  void Tap(const std::string& name) { world.Find(name)->GetComponent<::Button>()->Press(); }
  bool Shown(GameObject* object) { return object->ActiveSelf(); }
  bool OverlayShown(VideoButton* b) { return b->slider->gameObject()->ActiveSelf(); }
  // Runs frames until the button's download routine has ended.
  bool FinishDownload(VideoButton* b) {
    // Returns whether the download ended before the limit of 10, so a stuck one fails the caller's
    // assertion instead of hanging. The condition also holds if no download was ever started, so
    // callers check the outcome as well.
    return world.StepUntil([b] { return !b->isDownloading; }, 10.0);
  }
};

TEST_F(VideoButtonTest, EachStateShowsItsBadgeStickerAndOverlay) {
  PlaceFile("on_device");
  web.Respond(UrlOf("fetching"), std::string(1000, 'x'), 100);
  // Held open so that this button is still downloading when the table below is checked.
  web.Hold(UrlOf("fetching"));
  BuildRow({"missing", "fetching", "on_device"});
  Tap("fetching");
  world.Frame();

  struct Row {
    const char* name;
    CurrentAction action;
    bool downloading, ready, badge, sticker, overlay;
  };
  // The action turns to Play once a download starts, before there is a file to play. The
  // "fetching" and "on_device" rows therefore share an action, and isReadyToPlay is what tells
  // them apart.
  for (Row r : {Row{"missing", CurrentAction::Download, false, false, true, true, false},
                Row{"fetching", CurrentAction::Play, true, false, false, false, true},
                Row{"on_device", CurrentAction::Play, false, true, false, false, false}}) {
    VideoButton* b = Button(r.name);
    SCOPED_TRACE(r.name);
    EXPECT_EQ(b->identicalFileName, r.name);
    EXPECT_EQ(b->action, r.action);
    EXPECT_EQ(b->isDownloading, r.downloading);
    EXPECT_EQ(b->isReadyToPlay, r.ready);
    EXPECT_EQ(Shown(b->download_btn), r.badge);
    EXPECT_EQ(Shown(b->freeSticker), r.sticker);
    EXPECT_EQ(OverlayShown(b), r.overlay);
  }
}

TEST_F(VideoButtonTest, SmallLayoutScalesTheBadgeAndNeverShowsTheSticker) {
  BuildRow({"a"});
  VideoButton* b = Button("a");
  b->AdjustVideoButton(ButtonType::Small);
  EXPECT_FLOAT_EQ(b->download_btn->transform.localScale.x, 0.3f);
  EXPECT_FALSE(Shown(b->freeSticker));
  EXPECT_FALSE(b->isBigType);
  b->SetAction(CurrentAction::Download);  // a small button leaves the sticker as it is
  EXPECT_FALSE(Shown(b->freeSticker));
  // The action is still Download, so going back to Big brings the sticker back; a Big button set
  // to Play shows none.
  b->AdjustVideoButton(ButtonType::Big);
  EXPECT_FLOAT_EQ(b->download_btn->transform.localScale.z, 0.64f);
  EXPECT_TRUE(Shown(b->freeSticker));
  EXPECT_TRUE(b->isBigType);
}

TEST_F(VideoButtonTest, RowSlotsAndPanelSizeFollowTheGap) {
  SetVideoButtons* row = BuildRow({"a", "b", "c"});
  row->buttonHeight = 75.0f;
  // The width keeps the model's proportions at the given height: 75 * 400 / 300 = 100.
  row->buttonModel->sizeDelta = {400.0f, 300.0f};  // w = 100
  row->spacePercent = 20.0f;
  row->Initiate();
  // Before any SetPanelSize the gap is 0: the slots abut.
  float W = row->panel->Size().x;
  ASSERT_EQ(row->placeHolders.size(), 3u);
  // A slot is the centre of its button, so the first lies half a width in from the panel's left
  // edge and the rest follow 100 apart: 50, 150 and 250 from that edge.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(row->placeHolders[i].x, -W / 2 + 50 + 100 * i);

  const auto before = row->placeHolders;
  // Sets the gap and the panel width but leaves the slots alone, so GetPlaceHolders has to run
  // again before buttons are moved. The gap is 20 % of the width, 20, and it also stands at both
  // ends: 4 gaps and 3 buttons make 380.
  row->SetPanelSize(3);
  EXPECT_FLOAT_EQ(row->space, 20.0f);
  W = row->panel->Size().x;
  EXPECT_FLOAT_EQ(W, 20 * 4 + 100 * 3);
  EXPECT_EQ(row->placeHolders, before);  // slots not recomputed
  row->GetPlaceHolders();
  for (int i = 0; i < 3; ++i) {
    // One gap plus half a button is 70, and the step is 100 + 20. With W = 380 the slots lie at
    // -120, 0 and 120, centred on the panel.
    EXPECT_FLOAT_EQ(row->placeHolders[i].x, -W / 2 + 70 + 120 * i);
    EXPECT_FLOAT_EQ(row->placeHolders[i].y, row->yPos);
  }
  row->MoveTo(row);
  GameObject* second = Button("b")->gameObject();
  EXPECT_EQ(second->Parent(), row->panel->gameObject());
  Vector2 at = second->transform.LocalPosition();
  EXPECT_FLOAT_EQ(at.x, row->placeHolders[1].x);
  EXPECT_FLOAT_EQ(second->transform.Size().x, 100.0f);
}

TEST_F(VideoButtonTest, DownloadShrinksTheOverlayThenMakesTheButtonPlayable) {
  const std::string body(4000, 'v');
  web.Respond(UrlOf("a"), body, 1000);
  BuildRow({"a", "b"});
  VideoButton* b = Button("a");
  Tap("a");
  EXPECT_TRUE(b->isDownloading);
  EXPECT_EQ(b->action, CurrentAction::Play);
  std::vector<float> fills;
  // The condition doubles as a probe: each time it is tested it records the overlay's fill. It
  // stops when the request is done or the button has let go of it, and the null test must come
  // first. FinishDownload then covers the time until the button is playable.
  world.StepUntil([&] {
    fills.push_back(b->slider->fillAmount);
    return b->CurrentRequest() == nullptr || b->CurrentRequest()->IsDone();
  });
  // Read backwards the fills must ascend, so forwards they may stay level or fall.
  EXPECT_TRUE(std::is_sorted(fills.rbegin(), fills.rend()));  // never grows back
  EXPECT_LT(fills.back(), 1.0f);
  ASSERT_TRUE(FinishDownload(b));

  EXPECT_EQ(ReadText(FileOf("a")), body);
  EXPECT_FALSE(std::filesystem::exists(FileOf("a") + ".part"));
  EXPECT_TRUE(b->isReadyToPlay);
  EXPECT_FALSE(OverlayShown(b));
  EXPECT_EQ(PlaylistHandler::Instance->IndexOf(b), 0);
  // Finishing one video does not fetch the next by itself: "b" is in the row but was not
  // requested.
  EXPECT_EQ(web.Requested(), std::vector<std::string>{UrlOf("a")});
  ASSERT_EQ(world.Events("download_done").size(), 1u);
  // Progress at most every 5 %, rising.
  auto progress = world.Events("download_progress");
  // Steps of 5 from 0 to 100 give 100 / 5 + 1 = 21 values at most.
  EXPECT_LE(progress.size(), 21u);
  EXPECT_EQ(progress.back()["progress"], 100);
}

TEST_F(VideoButtonTest, FailedRequestGivesTheBadgeBackAndLeavesNoFile) {
  web.Fail(UrlOf("a"), "Could not connect to server");
  BuildRow({"a"});
  VideoButton* b = Button("a");
  Tap("a");
  ASSERT_TRUE(FinishDownload(b));
  // The tap had already set the action to Play, so the failure has to set it back or the button
  // would offer a video that is not there.
  EXPECT_EQ(b->action, CurrentAction::Download);
  EXPECT_TRUE(Shown(b->download_btn));
  EXPECT_FALSE(OverlayShown(b));
  EXPECT_FALSE(std::filesystem::exists(FileOf("a")));
  auto failed = world.Events("download_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["reason"], "Could not connect to server");
}

TEST_F(VideoButtonTest, WhenBothWritesFailTheBadgeComesBackAndNothingPartialStays) {
  web.Respond(UrlOf("a"), std::string(100, 'v'));
  BuildRow({"a"});
  // A file where the video's folder should be: neither write can succeed.
  std::filesystem::create_directories(data.path / "PlayLocalFolder");
  WriteText((data.path / "PlayLocalFolder" / "a").string(), "in the way");
  VideoButton* b = Button("a");
  Tap("a");
  ASSERT_TRUE(FinishDownload(b));
  EXPECT_EQ(b->action, CurrentAction::Download);
  EXPECT_FALSE(b->isReadyToPlay);
  EXPECT_FALSE(OverlayShown(b));
  EXPECT_FALSE(world.Events("download_failed").at(0)["reason"].get<std::string>().empty());
  // A tap tries again.
  std::filesystem::remove(data.path / "PlayLocalFolder" / "a");
  // With the obstacle gone the same button downloads normally, which shows that the failure left
  // no state behind that blocks a second attempt.
  Tap("a");
  ASSERT_TRUE(FinishDownload(b));
  EXPECT_TRUE(b->isReadyToPlay);
}

TEST_F(VideoButtonTest, TapsOnADownloadingButtonStartNothingMore) {
  web.Respond(UrlOf("a"), std::string(100, 'v'));
  // Without the hold the request could finish during the half second below, and the later taps
  // would meet a finished button instead of a downloading one.
  web.Hold(UrlOf("a"));
  BuildRow({"a"});
  Tap("a");
  world.Step(0.5);
  Tap("a");
  Tap("a");
  web.Release(UrlOf("a"));
  ASSERT_TRUE(FinishDownload(Button("a")));
  EXPECT_EQ(web.Requested().size(), 1u);
}

TEST_F(VideoButtonTest, ADownloadEndsWithItsButton) {
  web.Respond(UrlOf("a"), std::string(100, 'v'));
  web.Hold(UrlOf("a"));
  BuildRow({"a"});
  Tap("a");
  world.Frame();
  // This shared pointer keeps the request alive after its button is gone, so that its end can
  // still be inspected.
  std::shared_ptr<FileDownload> request = Button("a")->CurrentRequest();
  ASSERT_NE(request, nullptr);
  Destroy(world.Find("a"));
  world.Frame();
  EXPECT_TRUE(request->IsDone());
  // The request ends with an error rather than as a success, so nobody holding it can take the
  // video for complete.
  EXPECT_FALSE(request->Error().empty());
  EXPECT_FALSE(std::filesystem::exists(FileOf("a")));
}

TEST_F(VideoButtonTest, FileRemovedWhileRunningLeavesAPlayButtonThatDoesNothing) {
  PlaceFile("a");
  BuildRow({"a"});
  // Removed only after the row has started, so the button still believes the file is there.
  std::filesystem::remove(FileOf("a"));
  world.ClearEvents();
  Tap("a");
  world.Frame();
  // The tap neither falls back to a download nor reports a start, and the action is not corrected
  // either.
  EXPECT_EQ(Button("a")->action, CurrentAction::Play);
  EXPECT_TRUE(web.Requested().empty());
  EXPECT_FALSE(world.Saw("video_started"));
}

TEST_F(VideoButtonTest, PartialFileOfACutOffDownloadIsKeptForAResumeButDoesNotCount) {
  PlaceFile("a", "complete");
  std::filesystem::create_directories(data.path / "PlayLocalFolder" / "b");
  WriteText(FileOf("b") + ".part", "half");
  BuildRow({"a", "b"});
  EXPECT_EQ(ReadText(FileOf("b") + ".part"), "half");
  EXPECT_EQ(ReadText(FileOf("a")), "complete");
  EXPECT_EQ(Button("a")->action, CurrentAction::Play);
  EXPECT_EQ(Button("b")->action, CurrentAction::Download);
  EXPECT_FALSE(Button("b")->isReadyToPlay);
}

// The player screen hides the catalogue while a video plays; a download must not die with it.
TEST_F(VideoButtonTest, DownloadsRunToTheirEndWhileTheRowIsHidden) {
  for (const char* name : {"a", "b"}) web.Respond(UrlOf(name), std::string(4000, 'v'), 500);
  SetVideoButtons* row = BuildRow({"a", "b"});
  GameObject* catalogue = row->gameObject()->Root();
  Tap("a");
  world.Frame();
  // Hiding the root takes the buttons below it out of the active scene, so this download must not
  // depend on its button being active.
  catalogue->SetActive(false);
  ASSERT_TRUE(FinishDownload(Button("a")));
  // The automatic download starts while the row is hidden, too.
  row->AutoDownloadNextVideo();
  EXPECT_TRUE(Button("b")->isDownloading);
  ASSERT_TRUE(FinishDownload(Button("b")));
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadText(FileOf(name)), std::string(4000, 'v'));
    EXPECT_TRUE(Button(name)->isReadyToPlay);
    EXPECT_EQ(Button(name)->action, CurrentAction::Play);
  }
  EXPECT_EQ(world.Events("download_done").size(), 2u);
  EXPECT_FALSE(PlaylistHandler::IsAnyVideoDownloading());
}

TEST_F(VideoButtonTest, AutomaticDownloadFetchesOneVideoAtATimeInRowOrder) {
  PlaceFile("a");
  for (const char* name : {"b", "c", "d"}) web.Respond(UrlOf(name), std::string(10, 'v'));
  BuildRow({"a", "b", "c", "d"});
  PlaceFile("c");  // appeared since the row started: picked up without a request
  SetVideoButtons* row = SetVideoButtons::Instance;
  row->AutoDownloadNextVideo();
  row->AutoDownloadNextVideo();  // one is running: nothing more
  EXPECT_TRUE(Button("c")->isReadyToPlay);
  EXPECT_EQ(Button("c")->action, CurrentAction::Download);  // badge left as it was
  ASSERT_TRUE(FinishDownload(Button("b")));
  row->AutoDownloadNextVideo();
  ASSERT_TRUE(FinishDownload(Button("d")));
  // "a" was stored from the start and "c" turned up on the device, so only "b" and "d" reach the
  // web, in row order.
  EXPECT_EQ(web.Requested(), (std::vector<std::string>{UrlOf("b"), UrlOf("d")}));
}

TEST_F(VideoButtonTest, HighlightTintsOnlyThePlayingVideo) {
  PlaceFile("a");
  PlaceFile("b");
  auto root = GameObject::Create("Screen");
  // Tapping a stored video plays it, so this test needs the player screen in the scene besides the
  // row.
  BuildPlayerScreen(root.get());
  world.engine().AddToActiveScene(std::move(root));
  BuildRow({"a", "b"});
  auto color = [this](const char* name) { return world.Find(name)->GetComponent<Image>()->color; };
  // Nothing is playing yet, so Highlight has to leave the buttons in the normal colour.
  SetVideoButtons::Instance->Highlight();
  EXPECT_EQ(color("a"), SetVideoButtons::NORMAL_COLOR);
  Tap("b");
  // The tap alone moves the tint; Highlight is not called again.
  EXPECT_EQ(color("b"), SetVideoButtons::HIGHLIGHT_COLOR);
  EXPECT_EQ(color("a"), SetVideoButtons::NORMAL_COLOR);
  EXPECT_EQ(world.Events("video_started").at(0)["name"], "b");
  SetVideoButtons::Instance->UnHighlightAll();
  EXPECT_EQ(color("b"), SetVideoButtons::NORMAL_COLOR);
}

// The lyrics come after their video, from beside it on the CDN; whatever becomes of them, the
// video is done and playable.
TEST_F(VideoButtonTest, LyricsFollowTheVideoAndAFailedFetchNeverFailsIt) {
  const std::string lyricsUrl = "https://cdn.rhymebox.example/tz/rhymes/android/videos/a.vtt";
  for (bool served : {true, false}) {
    SCOPED_TRACE(served ? "served" : "missing");
    // Each round needs an empty data folder: with the first round's video still stored, the second
    // tap would play it instead of downloading.
    TempDir fresh;
    world.fakes.host.persistentDataPath = fresh.path.string();
    world.ClearEvents();
    web.Respond(UrlOf("a"), std::string(100, 'v'));
    if (served) {
      web.Respond(lyricsUrl, "WEBVTT\n\n00:01.000 --> 00:02.000\nगाना\n");
    } else {
      web.Fail(lyricsUrl, "HTTP 404", DownloadFailure::HttpStatus);
    }
    BuildRow({"a"});
    VideoButton* b = Button("a");
    // The entries made by the fixture name no lyrics file, so it is set here, before the tap. The
    // URL is the video's own folder plus this name.
    b->lyricsFile = "a.vtt";
    EXPECT_EQ(b->GetLyricsUrl(), lyricsUrl);
    Tap("a");
    ASSERT_TRUE(FinishDownload(b));
    // The lyrics may still be on their way when the button is done, so this waits for either
    // outcome; the checks below decide which one was right.
    world.StepUntil([this] { return world.Saw("lyrics_downloaded") || world.Saw("lyrics_failed"); },
                    5.0);
    EXPECT_TRUE(world.Saw("download_done"));
    EXPECT_FALSE(world.Saw("download_failed"));
    EXPECT_TRUE(b->isReadyToPlay);
    EXPECT_EQ(world.Saw("lyrics_downloaded"), served);
    EXPECT_EQ(world.Saw("lyrics_failed"), !served);
    EXPECT_EQ(std::filesystem::exists(b->GetLyricsFilePath()), served);
    // The old row must go before the next round, or two objects named "a" would answer the lookup.
    Destroy(world.Find("Catalogue"));
    world.Frame();
  }
}

TEST_F(VideoButtonTest, AButtonGoneOnceItsVideoIsCompleteLeavesTheEndToTheLibrary) {
  web.Respond(UrlOf("a"), "video");
  BuildRow({"a"});
  Tap("a");
  std::shared_ptr<FileDownload> request = Button("a")->CurrentRequest();
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return request->IsDone(); }, 5.0));
  world.Frame();
  ASSERT_TRUE(VideoLibrary::IsDownloading("a"));  // complete, not yet shown as playable
  Destroy(Button("a")->gameObject());
  // This step has to outlast VideoLibrary::SETTLE_SECONDS, after which the library stores the
  // video itself. Destroying a button while its request is still running ends the download
  // instead, so the moment of destruction decides the result.
  world.Step(1.0);
  EXPECT_FALSE(VideoLibrary::IsDownloading("a"));
  EXPECT_TRUE(VideoLibrary::IsStored("a"));
  EXPECT_EQ(world.Events("download_done").size(), 1u);
  EXPECT_FALSE(world.Saw("download_cancelled"));
}

}  // namespace
