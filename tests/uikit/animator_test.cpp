/*
 * Tests how an animator moves through its states, applies clips to the objects below it, fires
 * events and tells how long it can go without a step. Most tests share one small panel controller
 * and drive it by setting parameters or playing a state, then running frames and reading the
 * transform. The curve test needs no scene and checks the easing values that the timed tests rest
 * on. The last tests use a looping clip with a long pause to check when the next step is due.
 */
#include "tests/uikit/ui_fixture.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"

#include <cmath>

namespace {

// A panel that slides in ("Open") when "ShowPanel" is set, pulses on "Zoom", and a hold
// button whose fill runs while "OnHold" is true.
AnimatorController PanelController() {
  AnimatorController c;
  c.AddEmptyState("Idle");
  AnimationClip open("PanelOpen");
  // Each key is a time and a position, so the slide starts 3200 to the right and reaches its place
  // after 0.5 s.
  open.AddPosition("Slide", {{0.0f, {3200, 0}}, {0.5f, {0, 0}}}, Ease::EaseOut);
  c.AddState("Open", open);
  AnimationClip close("PanelClose");
  close.AddPosition("Slide", {{0.0f, {0, 0}}, {0.5f, {3200, 0}}});
  c.AddState("Close", close);
  AnimationClip zoom("Zoom", true);
  zoom.AddScale("Slide", {{0.0f, {1, 1}}, {0.5f, {2, 2}}, {1.0f, {1, 1}}});
  c.AddState("Zoom", zoom);
  c.AddBool("ShowPanel");
  c.AddTrigger("Pulse");
  c.AddInt("Level", 0);
  c.AddTransition("Idle", "Open").When("ShowPanel", true);
  c.AddTransition("Open", "Close").When("ShowPanel", false);
  // Needs no parameter. Close is left once its clip has played through, at a normalized time of 1.
  c.AddTransition("Close", "Idle").ExitTime(1.0f);
  // Can be taken from whichever state is current, so a trigger that was not used up would fire
  // again after Zoom has been left.
  c.AddAnyStateTransition("Zoom").WhenTrigger("Pulse");
  // Level starts at 0, so Zoom keeps looping until a test raises it above 2.
  c.AddTransition("Zoom", "Idle").WhenNumber("Level", AnimatorCondition::Mode::Greater, 2);
  return c;
}

class AnimatorTest : public UiTest {
 protected:
  AnimatorTest() {
    panel = Box("Panel", {960, 540}, {800, 600}, nullptr, false);
    slide = Box("Slide", {0, 0}, {800, 600}, panel);
    animator = panel->AddComponent<Animator>();
    animator->SetController(PanelController());
  }
  Vector2 SlidePos() const { return slide->transform.anchoredPosition; }

  GameObject* panel;
  GameObject* slide;
  Animator* animator;
};

TEST_F(AnimatorTest, ABoolDrivesTheStatesAndTheClipTweensTheChild) {
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  Run(0.2);
  EXPECT_EQ(SlidePos(), (Vector2{0, 0}));  // Idle animates nothing

  animator->SetBool("ShowPanel", true);
  Frame();
  EXPECT_TRUE(animator->IsInState("Open"));
  EXPECT_TRUE(animator->IsClipPlaying("PanelOpen"));
  EXPECT_NEAR(SlidePos().x, 3200, 1.0f);
  // At half the time the ease has covered 1 - 0.5 * 0.5 = 0.75 of the way, so x is near 800.
  Run(0.25);
  EXPECT_GT(SlidePos().x, 0.0f);
  EXPECT_LT(SlidePos().x, 1600.0f);  // eased out: more than half the way at half the time
  EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 0.01f);
  Run(0.5);
  EXPECT_EQ(SlidePos(), (Vector2{0, 0}));
  // The normalized time keeps counting after the clip has ended. About 0.75 s in a clip of 0.5 s
  // gives roughly 1.5.
  EXPECT_GT(animator->GetNormalizedTime(), 1.0f);
  EXPECT_TRUE(animator->IsInState("Open"));  // no exit time: it stays

  animator->SetBool("ShowPanel", false);
  Run(0.1);
  EXPECT_TRUE(animator->IsInState("Close"));
  // Makes 0.55 s in all, just past the 0.5 s of the closing clip, so its exit has been taken.
  Run(0.45);
  EXPECT_TRUE(animator->IsInState("Idle"));  // left at the end of its clip
  // Idle has no tracks, so the slide stays where the closing clip left it.
  EXPECT_EQ(SlidePos().x, 3200.0f);
}

// 30 frames cover 0.5 s, and with one step each 0.1 s only five of them may change the scale.
// Between steps the value has to stay exactly the same.
TEST_F(AnimatorTest, AStepIntervalMovesInFewerStepsAtTheSamePace) {
  animator->stepInterval = 0.1f;
  animator->Play("Zoom");
  float previous = slide->transform.localScale.x;
  int moves = 0;
  for (int i = 0; i < 30; ++i) {  // half a second of 60 frames a second
    Frame();
    if (slide->transform.localScale.x != previous) ++moves;
    previous = slide->transform.localScale.x;
  }
  EXPECT_EQ(moves, 5);
  EXPECT_NEAR(previous, 2.0f, 0.01f);  // where the clip is at 0.5 s, as without the interval
}

TEST_F(AnimatorTest, ItWantsFramesWhileItsClipMovesAndNoneOnceTheClipHoldsItsEnd) {
  Frame();
  // Infinity means that no step is due by itself.
  EXPECT_TRUE(std::isinf(animator->SecondsToNextStep())) << "an empty state animates nothing";
  animator->Play("Zoom");  // loops
  Frame();
  EXPECT_EQ(animator->SecondsToNextStep(), 0.0f);
  animator->stepInterval = 0.1f;
  Frame();
  float due = animator->SecondsToNextStep();  // at the next multiple of 0.1 s
  EXPECT_GT(due, 0.0f);
  EXPECT_LE(due, 0.1f);
  // The step falls on a multiple of 0.1 s of the global time, not of the time since the clip
  // began.
  EXPECT_NEAR(std::remainder(Time::time() + due, 0.1), 0.0, 1e-3);
  animator->stepInterval = 0.0f;
  animator->Play("Close");
  Frame();
  EXPECT_EQ(animator->SecondsToNextStep(), 0.0f);
  animator->SetBool("ShowPanel", true);  // Idle -> Open once Close has ended
  // Close takes 0.5 s, then Idle hands over to Open, which takes another 0.5 s. 1.5 s leaves both
  // time to finish.
  Run(1.5);
  EXPECT_TRUE(animator->IsInState("Open"));
  EXPECT_TRUE(std::isinf(animator->SecondsToNextStep())) << "the panel is in and stays";
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheOneTransitionItFires) {
  animator->SetTrigger("Pulse");
  EXPECT_TRUE(animator->GetBool("Pulse"));
  Frame();
  EXPECT_TRUE(animator->IsInState("Zoom"));
  EXPECT_FALSE(animator->GetBool("Pulse"));
  // 3 is greater than 2, which opens the way out of Zoom. If the trigger were still set, the
  // transition from any state would lead straight back.
  animator->SetInteger("Level", 3);
  Frame();
  EXPECT_TRUE(animator->IsInState("Idle"));
  Run(0.5);
  EXPECT_TRUE(animator->IsInState("Idle"));  // not fired a second time

  animator->SetTrigger("Pulse");
  // Taken back before a frame has run, so no transition ever sees it.
  animator->ResetTrigger("Pulse");
  Frame();
  EXPECT_TRUE(animator->IsInState("Idle"));

  // An unknown parameter is reported and changes nothing.
  animator->SetBool("NoSuchFlag", true);
  EXPECT_FALSE(animator->HasParameter("NoSuchFlag"));
  EXPECT_FALSE(animator->GetBool("NoSuchFlag"));
}

TEST_F(AnimatorTest, EventsFireAtTheirClipTimesOnceEachPassAndAtTheEnd) {
  std::vector<std::string> fired;
  animator->AddEvent("PanelOpen", 0.0f, [&fired] { fired.push_back("open start"); });
  animator->AddEvent("PanelOpen", 0.25f, [&fired] { fired.push_back("open middle"); });
  animator->AddEvent("PanelOpen", 0.5f, [&fired] { fired.push_back("open end"); });
  animator->AddEvent("Zoom", 1.0f, [&fired] { fired.push_back("zoom loop"); });
  animator->SetBool("ShowPanel", true);
  Run(0.4);
  EXPECT_EQ(fired, (std::vector<std::string>{"open start", "open middle"}));
  // Brings the total to 0.5 s, the time of the last event. The 2 s that follow hold the clip at
  // its end and must not fire it again.
  Run(0.1);  // exactly the clip's end
  Run(2.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"open start", "open middle", "open end"}));

  fired.clear();
  animator->Play("Zoom");
  // Zoom lasts 1 s and loops, so the event at its end is passed three times in 3 s.
  Run(3.0);
  EXPECT_EQ(fired, (std::vector<std::string>(3, "zoom loop")));
}

// The callback plays another state while the animator is still handling the clip that fired it.
// The event must count once, and the new state must last, even though ShowPanel is still true.
TEST_F(AnimatorTest, AnEventMayChangeTheStateItFiresFrom) {
  int ends = 0;
  animator->AddEvent("PanelOpen", 0.5f, [this, &ends] {
    ++ends;
    animator->Play("Close");
  });
  animator->SetBool("ShowPanel", true);
  // Ends about 0.1 s after the event. Close takes 0.5 s, so it has not yet left for Idle.
  Run(0.6);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(animator->IsInState("Close"));
}

TEST_F(AnimatorTest, RebindPutsBackTheFirstValuesTheDefaultStateAndTheParameters) {
  // Set after SetController() but before the first frame, and still counted as the first value.
  // The starting values are therefore taken later than in SetController().
  slide->transform.anchoredPosition = {10, 20};
  animator->SetBool("ShowPanel", true);
  Run(0.3);
  // Makes sure the clip has really moved the slide, or the check after Rebind() would prove
  // nothing.
  ASSERT_NE(SlidePos(), (Vector2{10, 20}));
  animator->Rebind();
  EXPECT_EQ(SlidePos(), (Vector2{10, 20}));
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FALSE(animator->GetBool("ShowPanel"));
  Run(0.2);
  EXPECT_EQ(SlidePos(), (Vector2{10, 20}));
  // The scale, animated only by Zoom (never played), was bound up front too.
  slide->transform.localScale = {3, 3, 1};
  animator->Play("Zoom");
  Run(0.2);
  animator->Rebind();
  EXPECT_EQ(slide->transform.localScale, (Vector3{1, 1, 1}));
}

TEST_F(AnimatorTest, DisabledAnimatorsHoldAndSpeedAndTimeModesScaleTheClock) {
  // Open is left as soon as ShowPanel is false, so the flag has to be set for the played state to
  // last.
  animator->SetBool("ShowPanel", true);
  animator->Play("Open");
  Run(0.1);
  Vector2 held = SlidePos();
  animator->SetEnabled(false);
  Run(0.3);
  EXPECT_EQ(SlidePos(), held);
  // The animator is enabled again, but now its object is inactive, and that alone must hold the
  // clip as well.
  panel->SetActive(false);
  animator->SetEnabled(true);
  Run(0.3);
  EXPECT_EQ(SlidePos(), held);
  panel->SetActive(true);  // state survives deactivation
  EXPECT_TRUE(animator->IsInState("Open"));

  animator->Play("Open");
  animator->speed = 2.0f;
  // 0.25 s at double speed are 0.5 s of the clip, its whole length.
  Run(0.25);
  EXPECT_NEAR(animator->GetNormalizedTime(), 1.0f, 0.05f);

  animator->speed = 1.0f;
  animator->Play("Open");
  // Stops scaled time, so the clip stays at 0 until the mode is changed. On unscaled time 0.25 s
  // then bring it to half of its 0.5 s.
  Time::SetTimeScale(0.0);
  Run(0.2);
  EXPECT_EQ(animator->GetNormalizedTime(), 0.0f);
  animator->updateMode = Animator::UpdateMode::UnscaledTime;
  Run(0.25);
  // The time scale is global, so it is put back before the check, and a failure cannot carry it
  // into other tests.
  Time::SetTimeScale(1.0);
  EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 0.05f);
}

TEST_F(AnimatorTest, FillAlphaAndActiveTracksReachTheirComponents) {
  AnimatorController c;
  AnimationClip hold("Hold");
  // The fill rises evenly over 2 s. The alpha holds 0.5 until its key at 2 s, and the spark is
  // switched on at 1 s, as constant keys jump and do not blend.
  hold.Add("Fill", AnimatedProperty::FillAmount, AnimationCurve({{0.0f, 0.0f}, {2.0f, 1.0f}}));
  hold.Add("Fill", AnimatedProperty::Alpha,
           AnimationCurve({{0.0f, 0.5f, Ease::Constant}, {2.0f, 1.0f}}));
  hold.Add("Spark", AnimatedProperty::Active,
           AnimationCurve({{0.0f, 0.0f, Ease::Constant}, {1.0f, 1.0f}}));
  c.AddState("Hold", hold);
  GameObject* gate = Box("Gate", {500, 500}, {300, 300}, nullptr, false);
  auto* fill = Box("Fill", {0, 0}, {300, 40}, gate)->GetComponent<Image>();
  fill->type = Image::Type::Filled;
  GameObject* spark = Box("Spark", {0, 0}, {10, 10}, gate);
  auto* a = gate->AddComponent<Animator>();
  a->SetController(std::move(c));
  Run(1.0 / 60.0);
  EXPECT_LT(fill->fillAmount, 0.05f);
  EXPECT_FALSE(spark->ActiveSelf());
  Run(1.0);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(fill->color.a, 0.5f);
  EXPECT_TRUE(spark->ActiveSelf());
  // About 2.5 s in all, past the last keys, so both values must rest exactly at their ends.
  Run(1.5);
  EXPECT_EQ(fill->fillAmount, 1.0f);
  EXPECT_EQ(fill->color.a, 1.0f);
}

TEST(AnimationCurve, EasesMeetTheirKeysAndBendBetweenThem) {
  struct Case {
    Ease ease;
    float atQuarter;
  };
  // The values for a quarter of the way. EaseIn is 0.25 squared, EaseOut is 1 - 0.75 squared,
  // EaseInOut is 2 * 0.0625 and SmoothStep is 3 * 0.0625 - 2 * 0.015625.
  const Case cases[] = {{Ease::Linear, 0.25f},        {Ease::EaseIn, 0.0625f},
                        {Ease::EaseOut, 0.4375f},     {Ease::EaseInOut, 0.125f},
                        {Ease::SmoothStep, 0.15625f}, {Ease::Constant, 0.0f}};
  for (const auto& c : cases) {
    // The keys lie at 1 and 3, so 1.5 is a quarter of the way between them. Before the first key
    // and after the last one the curve keeps the value of that key.
    AnimationCurve curve({{1.0f, 0.0f, c.ease}, {3.0f, 10.0f}});
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 10.0f * c.atQuarter, 1e-4f);
    EXPECT_EQ(curve.Evaluate(3.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(9.0f), 10.0f);
  }
  Keyframe bezier{0.0f, 0.0f, Ease::Bezier, {0.0f, 0.0f}, {1.0f, 1.0f}};  // a straight line
  EXPECT_NEAR(AnimationCurve::ApplyEase(bezier, 0.3f), 0.3f, 1e-3f);
  AnimationClip clip("c");
  clip.Add("", AnimatedProperty::Rotation, AnimationCurve({{0.0f, 0.0f}, {1.5f, 90.0f}}));
  // Without a length of its own a clip ends at its last key. One that is set takes its place,
  // which is how a clip can pause after its last key.
  EXPECT_EQ(clip.Length(), 1.5f);
  clip.length = 2.0f;
  EXPECT_EQ(clip.Length(), 2.0f);
}

}  // namespace

// A bird crosses the sky in 1 s of a 3 s loop and waits off screen for the rest: while it
// waits nothing changes, so it asks for no step until the loop (or an event of it) comes.
class AnimatorRestTest : public UiTest {
 protected:
  static AnimationClip Flight() {
    AnimationClip fly("Fly", true);
    fly.length = 3.0f;
    fly.Add("", AnimatedProperty::PositionX, AnimationCurve({{0.0f, -1000.0f}, {1.0f, 1000.0f}}));
    fly.Add(
        "", AnimatedProperty::ScaleY,
        AnimationCurve({{0.0f, 1.0f, Ease::Constant}, {0.5f, 2.0f, Ease::Constant}, {1.0f, 2.0f}}));
    return fly;
  }
};

// While a curve moves, its next change is now. On a constant stretch it is the next key, here 0.5,
// and after the last key it is infinite. For the clip the earliest of its tracks counts, so the
// moving position gives 0.2.
TEST_F(AnimatorRestTest, ACurveKnowsWhenItNextChanges) {
  AnimationClip fly = Flight();
  EXPECT_EQ(fly.NextChange(0.2f), 0.2f) << "moving";
  EXPECT_EQ(fly.tracks[1].curve.NextChange(0.2f), 0.5f) << "held until its next key";
  EXPECT_TRUE(std::isinf(fly.NextChange(1.2f))) << "holding from there on";
}

TEST_F(AnimatorRestTest, ABirdWaitingOffScreenAsksForNoStepsUntilItsNextFlight) {
  struct Case {
    const char* what;
    double at;       // seconds into the flight
    float event;     // an event of the clip at this time, or < 0
    bool exits;      // the state has a way out
    float interval;  // the animator's step interval
    double wants;    // seconds to the next step, within a frame
  };
  // At 1.5 s of a 3 s loop there are 1.5 s left, or 0.5 s to an event at 2.0. A way out of the
  // state leaves no rest at all, because its condition has to be looked at each frame.
  const Case cases[] = {
      {"flying", 0.5, -1.0f, false, 0.0f, 0.0},
      {"waiting", 1.5, -1.0f, false, 0.0f, 1.5},
      {"waiting, an event first", 1.5, 2.0f, false, 0.0f, 0.5},
      {"waiting, with a way out", 1.5, -1.0f, true, 0.0f, 0.0},
      {"waiting, stepping every 0.1 s", 1.5, -1.0f, false, 0.1f, 1.5},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The number gives each bird a name of its own, as the earlier ones are only made inactive and
    // not removed.
    GameObject* bird = Box("Bird" + std::to_string(n++), {960, 540}, {100, 100});
    auto* animator = bird->AddComponent<Animator>();
    AnimatorController controller;
    controller.AddState("Fly", Flight());
    if (c.exits) {
      controller.AddEmptyState("Gone");
      controller.AddBool("Leave");
      controller.AddTransition("Fly", "Gone").When("Leave", true);
    }
    animator->SetController(std::move(controller));
    animator->stepInterval = c.interval;
    if (c.event >= 0.0f) animator->AddEvent("Fly", c.event, [] {});
    Frame();
    Run(c.at);
    float due = animator->SecondsToNextStep();
    // The time asked for may move to a multiple of the interval, and the extra Frame() before
    // Run() shifts it by one frame, so the tolerance covers both.
    EXPECT_NEAR(due, c.wants, c.interval + 1.0 / 60.0);
    if (c.interval > 0.0f) {
      EXPECT_NEAR(std::remainder(Time::time() + due, 0.1), 0.0, 1e-3);
    }
    bird->SetActive(false);
  }
}
