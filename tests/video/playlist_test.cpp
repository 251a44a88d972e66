/*
 * Checks which video follows or precedes another in the list of playable ones. Tests mark videos
 * as playable by placing files, build a row of buttons, and call RefreshList, which takes the
 * playable buttons in row order. The list is a snapshot: later changes to the row show only after
 * another refresh.
 */
#include "tests/video/video_world.h"

namespace {

class PlaylistTest : public VideoWorld {
 protected:
  // Turns a null button into "none", so a missing video shows up as a readable mismatch.
  std::string Name(VideoButton* button) { return button ? button->identicalFileName : "none"; }
  PlaylistHandler& playlist() { return *PlaylistHandler::Instance; }
};

// The list is a, c, d. From position -1 the next is 0, "a", but the previous must be the last,
// "d"; plain modulo, (-1 - 1 + 3) % 3 = 1, would give "c".
TEST_F(PlaylistTest, NextAndPreviousWrapAroundInRowOrder) {
  PlaceFile("a");
  PlaceFile("c");
  PlaceFile("d");
  BuildRow({"a", "b", "c", "d"});
  playlist().RefreshList();
  ASSERT_EQ(playlist().Count(), 3);
  struct Case {
    const char* current;
    const char* next;
    const char* previous;
  };
  // "b" is not playable: it counts as position -1.
  for (Case c :
       {Case{"a", "c", "d"}, Case{"c", "d", "a"}, Case{"d", "a", "c"}, Case{"b", "a", "d"}}) {
    EXPECT_EQ(Name(playlist().GetNextVideo(Button(c.current))), c.next) << c.current;
    EXPECT_EQ(Name(playlist().GetPreviousVideo(Button(c.current))), c.previous) << c.current;
  }
  EXPECT_EQ(Name(playlist().GetNextVideo(nullptr)), "a");
  EXPECT_EQ(playlist().GetAvailableVideos(), 3);
}

TEST_F(PlaylistTest, OneVideoIsItsOwnNextAndPrevious) {
  PlaceFile("a");
  BuildRow({"a", "b"});
  playlist().RefreshList();
  EXPECT_EQ(Name(playlist().GetNextVideo(Button("a"))), "a");
  EXPECT_EQ(Name(playlist().GetPreviousVideo(Button("a"))), "a");
}

// A list never built and one built empty are different states, yet both answer alike: null for
// next, and the given button for previous.
TEST_F(PlaylistTest, AnEmptyOrAbsentListGivesNoNextAndThePreviousItWasGiven) {
  BuildRow({"a", "b"});
  PlaylistHandler fresh;  // never refreshed
  EXPECT_FALSE(fresh.availableVideos.has_value());
  EXPECT_EQ(fresh.GetNextVideo(Button("a")), nullptr);
  EXPECT_EQ(fresh.GetPreviousVideo(Button("a")), Button("a"));
  playlist().RefreshList();
  ASSERT_TRUE(playlist().availableVideos.has_value());
  EXPECT_EQ(playlist().Count(), 0);
  EXPECT_EQ(playlist().GetNextVideo(Button("b")), nullptr);
  EXPECT_EQ(playlist().GetPreviousVideo(Button("b")), Button("b"));
}

TEST_F(PlaylistTest, ARefreshBuildsANewListAndReportsTheChange) {
  PlaceFile("b");
  BuildRow({"a", "b"});
  world.ClearEvents();
  playlist().RefreshList();
  auto kept = *playlist().availableVideos;
  // Makes "a" playable without a file; the list does not know until the next refresh.
  Button("a")->isReadyToPlay = true;
  playlist().RefreshList();
  EXPECT_EQ(kept.size(), 1u);  // the old copy is untouched
  ASSERT_EQ(playlist().Count(), 2);
  EXPECT_EQ(playlist().At(0), Button("a"));  // row order, not the order of arrival
  auto changes = world.Events("playlist_changed");
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back()["videos"], (nlohmann::json{"a", "b"}));
  playlist().RefreshList();
  EXPECT_EQ(world.Events("playlist_changed").size(), changes.size());  // no change, no event
}

TEST_F(PlaylistTest, AButtonDestroyedAfterTheRefreshIsNeverHandedOut) {
  PlaceFile("a");
  PlaceFile("b");
  BuildRow({"a", "b"});
  playlist().RefreshList();
  ASSERT_EQ(playlist().Count(), 2);
  Destroy(Button("b")->gameObject());
  // Lets the destruction go through before the list is asked.
  world.Frame();
  // The list still names "b" until the next refresh, but no freed button comes out of it.
  EXPECT_EQ(playlist().At(1), nullptr);
  EXPECT_EQ(playlist().GetNextVideo(Button("a")), nullptr);
  // "a" is at position 0, so previous wraps to the last entry, the destroyed "b", and yields null.
  EXPECT_EQ(Name(playlist().GetPreviousVideo(Button("a"))), "none");
  playlist().RefreshList();
  EXPECT_EQ(playlist().Count(), 1);
  EXPECT_EQ(Name(playlist().GetNextVideo(Button("a"))), "a");
}

}  // namespace
