// The parents' corner over the video library: hidden videos (the row, the playlist, autoplay,
// random and the automatic download never show them), removing one video (also during its
// own download) and downloading every video for a trip.

#include "engine/ui/sprite_switch.h"
#include "engine/ui/text.h"
#include "foundation/hidden_videos.h"
#include "foundation/songs_constants.h"
#include "foundation/video_library.h"
#include "library/download_all.h"
#include "library/set_video_buttons.h"
#include "menus/stored_videos.h"
#include "parents/rhymes_popup.h"
#include "parents/trip_popup.h"
#include "playback/media_player_ui.h"
#include "playback/playlist_handler.h"
#include "tests/shell/settings_fixture.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The four video names follow the catalogue's order: FIRST, SECOND, THIRD and FOURTH sit in rows 0
// to 3 of the rhymes popup, and the row numbers used below depend on that.
const std::string THIRD = "lakdi_ki_kathi";
const std::string FOURTH = "nani_teri_morni";
// This has to match the address the app asks for exactly, since the fake web client answers by
// address.
const std::string SIZES_URL = "https://cdn.rhymebox.example/tz/rhymes/android/video-sizes.json";

class LibraryTest : public SettingsTest {
 protected:
  // Needs a launched app. The 0.8 seconds let the popup slide in over the settings before its rows
  // are used.
  void OpenRhymes() {
    OpenSettings();
    Press("RhymesButton");
    world->Step(0.8);
  }
  // Moves the switch of the row `row` on the rhymes popup's page.
  void Toggle(int row) {
    // Calls the switch's pointer handler directly, so the row need not be scrolled into view. A
    // second call on the same row turns the video back on.
    RhymesPopup::Instance->rows[static_cast<size_t>(row)].shown->OnPointerClick({});
  }
  // Returns a copy of the names, so a list taken before a change stays as it was.
  std::vector<std::string> Playlist() const { return *PlaylistHandler::Instance->availableVideos; }
  // Names come in the order the downloads began. Launch() clears the event log at its end, so
  // downloads begun during a launch are missing here.
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (const auto& e : world->Events("download_started")) names.push_back(e["name"]);
    return names;
  }
  // The sizes list of the CDN: every video of the catalogue at `bytes`.
  void RespondSizes(uint64_t bytes) {
    // Call it after Launch(), because the list is built from the live buttons. The keys are full
    // video addresses, not the short names.
    nlohmann::json sizes = nlohmann::json::object();
    for (VideoButton* b : SetVideoButtons::LiveButtons()) sizes[b->videoUrl] = bytes;
    web.Respond(SIZES_URL, sizes.dump());
  }
};

// The first video is missing and the next three are stored, so hiding the first tests the download
// side and hiding the second tests the playlist side.
TEST_F(LibraryTest, HiddenVideosLeaveTheRowThePlaylistAndTheAutomaticDownloadAndStayHidden) {
  PlaceFile(SECOND, 1000);
  PlaceFile(THIRD, 1000);
  PlaceFile(FOURTH, 1000);
  Launch();
  OpenRhymes();
  EXPECT_EQ(RhymesPopup::Instance->rows[1].title->text, "चंदा मामा दूर के");
  Toggle(0);  // the first video, not on the device
  Toggle(1);  // the second, on it
  EXPECT_EQ(world->Events("video_hidden").size(), 2u);
  EXPECT_FALSE(ButtonOf(FIRST)->gameObject()->ActiveSelf());
  EXPECT_FALSE(ButtonOf(SECOND)->gameObject()->ActiveSelf());
  // The row closes up: the third video takes the first slot.
  Vector2 third = ButtonOf(THIRD)->gameObject()->transform.LocalPosition();
  // Half a unit of tolerance allows for rounding in the layout; a row that had not closed up would
  // be off by whole slots.
  EXPECT_NEAR(third.x, SetVideoButtons::Instance->placeHolders[0].x, 0.5f);
  EXPECT_THAT(Playlist(), ElementsAre(THIRD, FOURTH));
  // Next, previous and autoplay go round the shown videos only; random draws from them too.
  EXPECT_EQ(PlaylistHandler::Instance->GetNextVideo(ButtonOf(FOURTH))->identicalFileName, THIRD);
  EXPECT_EQ(PlaylistHandler::Instance->GetPreviousVideo(ButtonOf(THIRD))->identicalFileName,
            FOURTH);
  // Two videos are playable, so r takes 0 and 1. A negative pick names no entry and must not be
  // passed to At().
  for (int r = 0; r < 2; ++r) {
    int pick = MediaPlayerUI::ChooseRandomVideo(PlaylistHandler::Instance->Count(), r, 0);
    if (pick >= 0) {
      EXPECT_NE(PlaylistHandler::Instance->At(pick)->identicalFileName, SECOND);
    }
  }
  // The automatic download passes the hidden first video by.
  SetVideoButtons::Instance->AutoDownloadNextVideo();
  // The first video is missing but hidden, and the next three are stored, so the first candidate
  // left is this one.
  EXPECT_THAT(Started(), ElementsAre("ek_mota_haathi"));
  EXPECT_TRUE(fs::exists(FileOf(SECOND)));  // hiding keeps the file

  // The restart keeps the preferences and the data folder, which is where the hidden names and the
  // files live.
  world->Restart();
  Launch();
  EXPECT_FALSE(ButtonOf(FIRST)->gameObject()->ActiveSelf());
  EXPECT_FALSE(ButtonOf(SECOND)->gameObject()->ActiveSelf());
  EXPECT_THAT(Playlist(), ElementsAre(THIRD, FOURTH));
  OpenRhymes();
  EXPECT_FALSE(RhymesPopup::Instance->rows[0].shown->IsOn());
  Toggle(1);  // shown again
  EXPECT_TRUE(ButtonOf(SECOND)->gameObject()->ActiveSelf());
  // The video returns to its catalogue place at the front instead of being appended at the end.
  EXPECT_THAT(Playlist(), ElementsAre(SECOND, THIRD, FOURTH));
}

TEST_F(LibraryTest, ACatalogueChangeKeepsTheChoicesOfTheVideosThatStay) {
  // The preference holds a JSON array of names. It is set before the launch so that the row is
  // built from it.
  world->fakes.prefs.SetString(HiddenVideos::KEY, "[\"gone_from_the_list\",\"" + FIRST + "\"]");
  Launch();
  EXPECT_FALSE(ButtonOf(FIRST)->gameObject()->ActiveSelf());
  OpenRhymes();
  Toggle(1);
  // Writing the list drops the name the catalogue no longer has and keeps the first video's. The
  // second video's name comes out ahead of it, although it was hidden later.
  EXPECT_EQ(world->fakes.prefs.GetString(HiddenVideos::KEY, ""),
            "[\"" + SECOND + "\",\"" + FIRST + "\"]");
  world->fakes.prefs.SetString(HiddenVideos::KEY, "not a list");
  // Names() reads the preference afresh, and a text that is no JSON list counts as nothing hidden.
  EXPECT_THAT(HiddenVideos::Names(), IsEmpty());
}

TEST_F(LibraryTest, RemovingOneVideoAsksFirstThenTheStorageLineAndTheBadgeFollow) {
  PlaceFile(FIRST, 4'200'000);
  PlaceFile(SECOND, 1'000'000);
  Launch();
  OpenRhymes();
  // This reference is read again after the removal, so the popup has to update its rows in place;
  // rebuilding the vector would leave it dangling.
  const auto& row = RhymesPopup::Instance->rows[0];
  // Sizes are shown in millions of bytes with one decimal: 4,200,000 bytes give 4.2 MB.
  EXPECT_EQ(row.status->text, "4.2 MB");
  EXPECT_FALSE(RhymesPopup::Instance->rows[2].remove->ActiveSelf());  // not on the device
  Press("RhymeRemove0");
  world->Step(0.5);
  // Answering no must leave the file alone, and the same button must be able to ask again.
  AnswerQuestion(false);
  EXPECT_TRUE(fs::exists(FileOf(FIRST)));
  Press("RhymeRemove0");
  world->Step(0.5);
  EXPECT_EQ(world->Events("dialog_shown").back()["text"], RhymesPopup::REMOVE_QUESTION);
  AnswerQuestion(true);
  EXPECT_FALSE(fs::exists(FileOf(FIRST)));
  EXPECT_TRUE(fs::exists(FileOf(SECOND)));
  EXPECT_EQ(world->Events("video_removed").back()["bytes"], 4'200'000);
  // One file of 1,000,000 bytes is left, so the line uses the singular and counts 1.0 MB.
  EXPECT_EQ(StorageLine(), "1 video \u00b7 1.0 MB");
  EXPECT_EQ(ButtonOf(FIRST)->action, CurrentAction::Download);
  EXPECT_TRUE(ButtonOf(FIRST)->download_btn->ActiveSelf());
  EXPECT_THAT(Playlist(), ElementsAre(SECOND));
  EXPECT_EQ(row.status->text, "Not on the device");
  EXPECT_FALSE(row.remove->ActiveSelf());
}

// The download has to outlast the way to the question. That is 0.5 seconds here, 3.6 to the
// settings, 0.8 to the rhymes, then 0.3 and 0.5, or 5.7 in all.
TEST_F(LibraryTest, RemovingAVideoDuringItsOwnDownloadStopsTheDownloadFirst) {
  web.Respond(UrlOf(FIRST), std::string(10'000'000, 'v'), 1000);
  Launch();
  Press(FIRST);
  world->Step(0.5);
  // Holding the shared pointer keeps the request alive after the button lets go of it, so that its
  // failure can still be read.
  std::shared_ptr<FileDownload> request = ButtonOf(FIRST)->CurrentRequest();
  ASSERT_NE(request, nullptr);
  OpenRhymes();
  world->Step(0.3);
  EXPECT_THAT(RhymesPopup::Instance->rows[0].status->text, ::testing::StartsWith("Downloading"));
  Press("RhymeRemove0");
  world->Step(0.5);
  AnswerQuestion(true);
  EXPECT_EQ(request->Failure(), DownloadFailure::Aborted);
  // Three more seconds give a download that was not really stopped the time to finish and put the
  // file back.
  world->Step(3.0);
  EXPECT_FALSE(world->Saw("download_done"));
  EXPECT_FALSE(fs::exists(FileOf(FIRST) + ".part"));
  // The video's own folder goes as well, not just the partial file in it.
  EXPECT_FALSE(fs::exists(fs::path(FileOf(FIRST)).parent_path()));
  EXPECT_EQ(world->Events("video_removed").back()["download_stopped"], true);
  EXPECT_FALSE(ButtonOf(FIRST)->isDownloading);
}

// Of the catalogue's 12 videos one is stored and one is hidden, which leaves 10 to fetch, or
// 20,000 bytes at 2,000 each.
TEST_F(LibraryTest, DownloadAllFetchesTheMissingVideosTwoAtATimeWithOneProgress) {
  PlaceFile(FIRST, 1000);
  world->fakes.prefs.SetString(HiddenVideos::KEY, "[\"" + SECOND + "\"]");
  Launch();
  // The list has to be in place before the trip popup opens.
  RespondSizes(2000);
  for (VideoButton* b : SetVideoButtons::LiveButtons()) {
    web.Respond(UrlOf(b->identicalFileName), std::string(2000, 'v'), 500);
  }
  OpenSettings();
  Press("TripButton");
  world->Step(0.8);
  EXPECT_EQ(TripPopup::Instance->missingText->text, "10 videos are not on this device yet");
  Press("DownloadAllButton");
  int most = 0;
  // The condition also samples the number of running downloads each time it is checked, with each
  // true flag adding one, and keeps the highest.
  ASSERT_TRUE(world->StepUntil(
      [&] {
        int running = 0;
        for (VideoButton* b : SetVideoButtons::LiveButtons()) running += b->isDownloading;
        most = std::max(most, running);
        return DownloadAll::Instance->state() == DownloadAll::State::Idle;
      },
      60.0));
  // Equality checks both sides: the limit was not passed, and it was reached.
  EXPECT_EQ(most, DownloadAll::AT_ONCE);
  // Index 1, because another download_all event comes before the one that reports the start.
  auto started = world->Events("download_all")[1];
  EXPECT_EQ(started["state"], "started");
  EXPECT_EQ(started["videos"], 10);  // not the stored one, not the hidden one
  EXPECT_EQ(started["bytes"], 20000);
  EXPECT_EQ(world->Events("download_all").back()["state"], "done");
  // One line tells the run's progress: no toast a video over the popup.
  for (const auto& toast : world->Events("toast")) {
    EXPECT_NE(toast["text"], "successfully downloaded");
  }
  EXPECT_FALSE(fs::exists(FileOf(SECOND)));
  EXPECT_EQ(Started().size(), 10u);
  // The key marks an unfinished run, so it has to be gone or the next launch would take the run up
  // again.
  EXPECT_FALSE(world->fakes.prefs.HasKey(DownloadAll::KEY));
  // The 10 fetched files and the one placed at the start.
  EXPECT_EQ(StoredVideos::Measure((data.path / "PlayLocalFolder").string()).count, 11);
}

TEST_F(LibraryTest, DownloadAllSaysHowMuchIsNeededWhenTheSpaceIsShort) {
  Launch();
  // The shift needs the 64-bit type, as a plain int has no bit 50. The twelvefold sum, about 13.5
  // quadrillion bytes, still fits.
  RespondSizes(uint64_t{1} << 50);  // a petabyte a video
  DownloadAll::Instance->Begin();
  world->Step(0.5);
  auto short_ = world->Events("download_all").back();
  EXPECT_EQ(short_["state"], "short");
  // With nothing stored and nothing hidden, all 12 videos count.
  EXPECT_EQ(short_["needed"], (uint64_t{1} << 50) * 12);
  EXPECT_THAT(DownloadAll::Instance->StatusLine(),
              ::testing::StartsWith("Not enough space: the 12 videos need"));
  EXPECT_FALSE(world->Saw("download_started"));
}

// Content without the CDN's sizes list: the content list's own sizes are counted.
TEST_F(LibraryTest, DownloadAllCountsTheContentListsSizesWhenTheCdnHasNoList) {
  Launch();
  // The content list's sizes, as the library holds them.
  std::vector<VideoEntry> videos = VideoLibrary::Catalogue();
  // The entries are a copy, so the new sizes reach the library only through SetCatalogue.
  for (VideoEntry& video : videos) video.size = int64_t{1} << 50;
  VideoLibrary::SetCatalogue(videos);
  DownloadAll::Instance->Begin();
  // Leaves time for the request for the CDN's list to fail before the content list's sizes are
  // used.
  world->Step(0.5);
  auto short_ = world->Events("download_all").back();
  EXPECT_EQ(short_["state"], "short");
  EXPECT_EQ(short_["needed"], (uint64_t{1} << 50) * 12);
  EXPECT_FALSE(world->Saw("download_started"));
}

TEST_F(LibraryTest, DownloadAllGoesOnAfterARestartAndCanBeStoppedKeepingWhatItHas) {
  Launch();
  RespondSizes(1'000'000);
  for (VideoButton* b : SetVideoButtons::LiveButtons()) {
    web.Respond(UrlOf(b->identicalFileName), std::string(1'000'000, 'v'), 1000);
  }
  DownloadAll::Instance->Begin();
  world->Step(1.0);
  ASSERT_EQ(Started().size(), 2u);
  // The key is stored while the run is under way, so an app that ends without warning can still
  // find it.
  EXPECT_TRUE(world->fakes.prefs.HasKey(DownloadAll::KEY));

  world->Restart();
  Launch();  // its first second runs the app
  EXPECT_EQ(DownloadAll::Instance->state(), DownloadAll::State::Running);
  EXPECT_TRUE(ButtonOf(FIRST)->isDownloading);
  EXPECT_TRUE(ButtonOf(SECOND)->isDownloading);
  world->Step(1.0);
  // The two resumed downloads began inside Launch() and were cleared from the log; an entry here
  // would be a third one.
  EXPECT_THAT(Started(), IsEmpty());  // two at a time
  EXPECT_THAT(DownloadAll::Instance->StatusLine(), ::testing::StartsWith("0 of 12 videos, "));
  DownloadAll::Instance->Stop();
  EXPECT_EQ(world->Events("download_all").back()["state"], "stopped");
  // Both running downloads are cancelled, but unlike a removal this leaves their partial files in
  // place.
  EXPECT_EQ(world->Events("download_cancelled").size(), 2u);
  EXPECT_TRUE(fs::exists(FileOf(FIRST) + ".part"));  // kept for a later resume
  EXPECT_FALSE(world->fakes.prefs.HasKey(DownloadAll::KEY));
  world->Step(1.0);
  // The freed places must not be filled with the next videos once the run has stopped.
  EXPECT_THAT(Started(), IsEmpty());
}

TEST_F(LibraryTest, DuringDownloadAllARemovedVideoLeavesTheRunAndErasingAllEndsItQuietly) {
  Launch();
  RespondSizes(1'000'000);
  for (VideoButton* b : SetVideoButtons::LiveButtons()) {
    web.Respond(UrlOf(b->identicalFileName), std::string(1'000'000, 'v'), 1000);
  }
  DownloadAll::Instance->Begin();
  world->Step(1.0);
  ASSERT_TRUE(ButtonOf(FIRST)->isDownloading);
  OpenRhymes();
  Press("RhymeRemove0");
  world->Step(0.5);
  AnswerQuestion(true);
  world->Step(1.0);
  EXPECT_EQ(DownloadAll::Instance->state(), DownloadAll::State::Running);
  // The removed video leaves the total, 12 less 1. If it still counted as missing, the run would
  // fetch it again.
  EXPECT_EQ(DownloadAll::Instance->Current().videos, 11);
  EXPECT_FALSE(ButtonOf(FIRST)->isDownloading);  // not fetched again

  RhymesPopup::Instance->Close(false);
  world->Step(0.5);
  Press("EraseVideosButton");
  world->Step(0.5);
  AnswerQuestion(true);
  world->Step(1.0);
  EXPECT_EQ(DownloadAll::Instance->state(), DownloadAll::State::Idle);
  // Erasing ends the run as cancelled, which differs from the stopped that Stop() reports.
  EXPECT_EQ(world->Events("download_all").back()["state"], "cancelled");
  for (VideoButton* b : SetVideoButtons::LiveButtons()) EXPECT_FALSE(b->isDownloading);
  // The folder itself must be gone, so no partial file of the two running downloads may remain or
  // be written afterwards.
  EXPECT_FALSE(fs::exists(data.path / "PlayLocalFolder"));
}

}  // namespace
