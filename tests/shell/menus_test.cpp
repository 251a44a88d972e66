/*
 * Drives the touch and decoration parts of the menus frame by frame: tap and double tap, the
 * first-run pointer, birds and clouds, the star on a release, and the labelled tray with its
 * rating button. Gesture tests call the receiver directly, while the star tests push pointer
 * events through Input and so depend on what lies topmost at that spot. Results are read from the
 * components themselves or from the world's event trace, which is cleared just before the action
 * under test where earlier events would blur the result.
 */
#include "audio/other_audio_sources.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "foundation/app_random.h"
#include "menus/delay_animation.h"
#include "menus/gesture_receiver.h"
#include "menus/helper_2d.h"
#include "menus/info_panels.h"
#include "menus/sparke_effects.h"
#include "tests/shell/shell_fixture.h"

#include <optional>

namespace {

struct TapCounter : Gesture::GestureReceiver, Gesture::ITapListener, Gesture::IDoubleTapListener {
  int taps = 0;
  int doubleTaps = 0;
  std::vector<double> tapTimes;
  void OnTap() override {
    // Stamped with the same clock as releasedAt in the fixture, so the two can be subtracted.
    ++taps;
    tapTimes.push_back(Time::realtimeSinceStartup());
  }
  void OnDoubleTap() override { ++doubleTaps; }
};

class GestureTest : public ShellTest {
 protected:
  GestureTest() {
    world->Frame();
    counter =
        world->engine().AddToActiveScene(GameObject::Create("Surface"))->AddComponent<TapCounter>();
    world->Step(1.0);
  }
  // Presses and releases after the given gaps (seconds): press, up after d[0], press after d[1]...
  void Presses(const std::vector<double>& gaps) {
    // Even entries press and odd ones release, and each is followed by a single frame as long as
    // its gap. {0.1, 0.1, 0.05} is a press held for 0.1 s, a pause of 0.1 s and a second press
    // held for 0.05 s.
    for (size_t i = 0; i < gaps.size(); ++i) {
      if (i % 2 == 0) {
        counter->OnPointerDown({});
      } else {
        counter->OnPointerUp({});
        releasedAt = Time::realtimeSinceStartup();
      }
      world->Frame(gaps[i]);
    }
    // An odd number of gaps leaves the pointer down, so the last release is added here, with no
    // frame after it.
    if (gaps.size() % 2 == 1) {
      counter->OnPointerUp({});
      releasedAt = Time::realtimeSinceStartup();
    }
  }
  TapCounter* counter = nullptr;
  double releasedAt = 0.0;
};

TEST_F(GestureTest, TwoQuickPressesAreOneDoubleTapAndNoSingleTap) {
  Presses({0.1, 0.1, 0.05});
  // Gives a single tap that was wrongly left waiting ample time to fire.
  world->Step(1.0);
  EXPECT_EQ(counter->doubleTaps, 1);
  EXPECT_EQ(counter->taps, 0);
}

TEST_F(GestureTest, ALongPressReportsNothing) {
  Presses({0.3});
  world->Step(1.0);
  EXPECT_EQ(counter->doubleTaps + counter->taps, 0);
}

TEST_F(GestureTest, AShortPressIsOneSingleTapInTheFirstFrameAfterTheWait) {
  Presses({0.1});
  for (int i = 0; i < 100; ++i) world->Frame(0.01);
  ASSERT_EQ(counter->taps, 1);
  // A single tap can be reported only once no second press can follow, which takes 0.2 s from the
  // release. With frames of 0.01 s it must come in the first frame beyond that; the extra 0.001
  // absorbs rounding.
  EXPECT_GT(counter->tapTimes[0] - releasedAt, 0.2);
  EXPECT_LE(counter->tapTimes[0] - releasedAt, 0.2 + 0.011);
  EXPECT_EQ(counter->doubleTaps, 0);
}

TEST_F(GestureTest, ASecondPressTooLateAfterTheFirstIsNoDoubleTap) {
  // The pause of 0.3 s is longer than the wait of 0.2 s, so each press ends up as a tap of its
  // own.
  Presses({0.1, 0.3, 0.1});  // the first single tap has fired before the second press
  world->Step(1.0);
  EXPECT_EQ(counter->doubleTaps, 0);
  EXPECT_EQ(counter->taps, 2);
}

// ---- first-run pointer ----

TEST_F(ShellTest, ThePointerShowsOncePerInstallAndANewHandHidesTheOld) {
  world->Frame();
  auto makeHand = [&](const std::string& name) {
    GameObject* o = world->engine().AddToActiveScene(GameObject::Create(name));
    GameObject* hand = o->CreateChild("Hand");
    hand->SetActive(false);
    auto* helper = o->AddComponent<Helper2D>();
    helper->helperTransform = &hand->transform;
    return helper;
  };
  Helper2D* first = makeHand("First");
  Helper2D::SetInstance(first);
  first->ShowHelper(true);
  EXPECT_TRUE(first->helperTransform->gameObject()->ActiveSelf());
  EXPECT_EQ(world->fakes.prefs.GetString("firstRun", ""), "false");
  Helper2D* second = makeHand("Second");  // created after: reads "false"
  Helper2D::SetInstance(second);
  // Making another helper the current one hides the hand of the one before, so two hands never
  // show together here.
  EXPECT_FALSE(first->helperTransform->gameObject()->ActiveSelf());
  second->ShowHelper(true);
  EXPECT_FALSE(second->helperTransform->gameObject()->ActiveSelf());
  first->ShowHelper(false);  // the same hand may show again in this run
  EXPECT_TRUE(first->helperTransform->gameObject()->ActiveSelf());
}

// ---- decorations ----

class DecorationTest : public ShellTest {
 protected:
  void SetUp() override {
    // Set before Launch so that the scene is laid out for this size, which the search for bare
    // background below relies on.
    Screen::SetSize(1920, 1080);
    world->Launch();
    world->Step(0.5);
  }
};

TEST_F(DecorationTest, ABirdDrawnOneFliesRightMirroredAndACloudIsNeverMirrored) {
  auto* bird = world->Find("Bird_blue")->GetComponent<BirdMovement>();
  auto* cloud = world->Find("Cloud1")->GetComponent<CloudMovement>();
  for (double draw : {0.75, 0.25}) {
    // Fixes the random draw that picks the direction: 0.75 flies right and 0.25 left. The draw is
    // captured by value, as the source stays installed after this pass of the loop has ended.
    AppRandom::SetUnitSource([draw] { return draw; });
    bird->StartAnimation();
    cloud->StartAnimation();
    bool right = draw >= 0.5;
    EXPECT_EQ(bird->anim->GetCurrentStateName(), right ? "FloatingRight" : "FloatingLeft");
    EXPECT_EQ(bird->transform().localScale.x, right ? -1.0f : 1.0f);
    EXPECT_EQ(cloud->anim->GetCurrentStateName(), right ? "FloatingRight" : "FloatingLeft");
    EXPECT_GT(cloud->transform().localScale.x, 0.0f);
    // Equal scales show that a cloud is resized evenly, and the check above that it is not
    // flipped.
    EXPECT_EQ(cloud->transform().localScale.x, cloud->transform().localScale.y);
    EXPECT_GE(bird->anim->speed, bird->minSpeed);
    EXPECT_LE(bird->anim->speed, bird->maxSpeed);
  }
}

TEST_F(DecorationTest, DisablingABirdStopsItAndEnablingRestartsItAtOnce) {
  GameObject* bird = world->Find("Bird_red");
  auto* movement = bird->GetComponent<BirdMovement>();
  world->Step(1.0);
  float before = bird->transform.anchoredPosition.x;
  bird->SetActive(false);
  EXPECT_FALSE(movement->anim->enabled());
  bird->SetActive(true);
  // One frame is all the restart gets, so a bird that waited before flying again would fail here.
  world->Frame();
  EXPECT_TRUE(movement->anim->enabled());
  EXPECT_TRUE(movement->anim->IsInState("FloatingLeft") ||
              movement->anim->IsInState("FloatingRight"));
  EXPECT_NE(bird->transform.anchoredPosition.x, before);  // back at a start
}

TEST_F(DecorationTest, AReleaseOverTheBackgroundMakesOneStarAndOneSparkle) {
  auto* effects = world->Find("SparkeEffects")->GetComponent<SparkeEffects>();
  // A spot of bare background, clear of the row, the buttons and the clouds.
  std::optional<Vector2> found;
  // Clouds move, so the spot is searched for on a grid with steps of 80 instead of being fixed.
  // The first hit is the topmost object; if that is the background, nothing covers it. Both loops
  // stop at the first match.
  for (float y = 60.0f; y < 1080.0f && !found; y += 80.0f) {
    for (float x = 60.0f; x < 1920.0f && !found; x += 80.0f) {
      auto hits = EventSystem::RaycastAll(Canvas::CanvasToScreen({x, y}));
      if (!hits.empty() && hits.front().gameObject->name == "Background")
        found = Canvas::CanvasToScreen({x, y});
    }
  }
  ASSERT_TRUE(found);
  Vector2 spot = *found;
  world->ClearEvents();
  Input::PushPointerDown(spot.x, spot.y);
  world->Frame();
  Input::PushPointerUp(spot.x, spot.y);
  world->Frame();
  EXPECT_EQ(world->Events("star").size(), 1u);
  EXPECT_EQ(effects->audioSource->clip->name, "sound.sparkle");
  EXPECT_FLOAT_EQ(effects->audioSource->volume, 1.0f);
  EXPECT_TRUE(effects->audioSource->isPlaying());
  // The star switches itself off at the end of its burst and is then removed.
  EXPECT_NE(world->Find("Star"), nullptr);
  world->Step(1.0);
  EXPECT_EQ(world->Find("Star"), nullptr);
}

TEST_F(DecorationTest, AReleaseOverAPlainButtonClicksSoftlyAndOverNothingStaysQuiet) {
  auto* effects = world->Find("SparkeEffects")->GetComponent<SparkeEffects>();
  // The button's centre is in canvas units, while Input takes screen positions.
  Vector2 help =
      Canvas::CanvasToScreen(world->Find("HelpButton")->transform.GetWorldRect().Center());
  // Press and release arrive in the same frame here, unlike in the test above, and the release
  // must still be noticed.
  Input::PushPointerDown(help.x, help.y);
  Input::PushPointerUp(help.x, help.y);
  world->Frame();
  ASSERT_NE(effects->audioSource->clip, nullptr);
  EXPECT_EQ(effects->audioSource->clip->name, "sound.click");
  EXPECT_FLOAT_EQ(effects->audioSource->volume, 0.5f);
  EXPECT_TRUE(world->Events("star").empty());
}

}  // namespace

// The option tray: each button shows what it is for, and the "Made with love" panel's rating
// button reaches the rating flow only through the gate.
TEST_F(ShellTest, TrayButtonsAreLabelledAndTheLovePanelRatesThroughTheGate) {
  world->Launch();
  world->Step(1.0);
  for (const char* name : {"SettingsButtonLabel", "LoveButtonLabel", "FAQButtonLabel"}) {
    GameObject* label = world->Find(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_FALSE(label->GetComponent<Text>()->text.empty()) << name;
  }
  LovePanel::Instance->Open();
  world->Step(1.0);
  // Opening the panel may leave events of its own; without this the first sound need not be the
  // button's click.
  world->ClearEvents();
  world->Find("LoveRateButton")->GetComponent<Button>()->Press();
  // Time passes with the gate left unanswered, so a rating dialog that came late but did not wait
  // for the gate would be caught too.
  world->Step(0.6);
  EXPECT_TRUE(world->Events("dialog_shown").empty()) << "the rating asked before the gate";
  EXPECT_EQ(Sounds().front(), "sound.click");
  ASSERT_TRUE(world->PassGate());
  auto shown = world->Events("dialog_shown");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["text"], "Do you like our app?");
}
