/*
 * Checks which object a pointer reaches and which calls follow from it. Raycasts are tested first,
 * for draw order, canvas order, visibility and transforms. Then a Probe component records the
 * handler calls of whole gestures, and Button and ScrollRect show how a press and a drag share one
 * pointer. Box places an object without a parent by canvas position, and one with a parent from
 * the parent's centre, so {0, 0} is the middle of it.
 */
#include "tests/uikit/ui_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"

#include <vector>

namespace {

class EventsTest : public UiTest {
 protected:
  // Relies on RaycastAll listing the topmost hit first; a point that hits nothing gives nullptr.
  GameObject* TopHit(Vector2 p) {
    auto hits = EventSystem::RaycastAll(Px(p));
    return hits.empty() ? nullptr : hits.front().gameObject;
  }
  std::vector<std::string> HitNames(Vector2 p) {
    std::vector<std::string> names;
    for (const auto& h : EventSystem::RaycastAll(Px(p))) names.push_back(h.gameObject->name);
    return names;
  }
};

// Records the order of pointer calls it receives.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerExitHandler {
 public:
  std::vector<std::string> calls;
  void OnPointerDown(const PointerEventData&) override { calls.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { calls.push_back("up"); }
  void OnPointerClick(const PointerEventData&) override { calls.push_back("click"); }
  void OnPointerExit(const PointerEventData&) override { calls.push_back("exit"); }
};

TEST_F(EventsTest, HitsComeTopmostFirstAndSkipWhatCannotBeHit) {
  // The back spans x 300 to 700, inner 450 to 550 and front 550 to 650, so x 500 misses front and
  // x 620 misses inner.
  GameObject* back = Box("back", {500, 500}, {400, 400});
  Box("inner", {0, 0}, {100, 100}, back);                    // a child draws over its parent
  GameObject* front = Box("front", {600, 500}, {100, 100});  // a later sibling over both
  EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"inner", "back"}));
  EXPECT_EQ(HitNames({620, 500}), (std::vector<std::string>{"front", "back"}));

  front->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(TopHit({620, 500}), back);
  front->GetComponent<Image>()->raycastTarget = true;
  front->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(TopHit({620, 500}), back);
  front->GetComponent<Image>()->SetEnabled(true);
  front->SetActive(false);
  EXPECT_EQ(TopHit({620, 500}), back);
  // An invisible graphic still catches taps.
  front->SetActive(true);
  front->GetComponent<Image>()->color.a = 0.0f;
  EXPECT_EQ(TopHit({620, 500}), front);
  // A deactivated parent hides its whole subtree.
  back->SetActive(false);
  EXPECT_EQ(HitNames({500, 500}), std::vector<std::string>{});
  EXPECT_EQ(TopHit({1800, 1000}), nullptr);
}

TEST_F(EventsTest, AHigherSortOrderCanvasWinsWhateverTheRootOrder) {
  // The canvas with the lowest order is added last, so going by root order would give a different
  // list. The fixture's own canvas, holding home, sorts between the two.
  GameObject* popup = engine.AddToActiveScene(GameObject::Create("popups"));
  popup->AddComponent<Canvas>()->sortOrder = 5;
  GameObject* below = engine.AddToActiveScene(GameObject::Create("below"));
  below->AddComponent<Canvas>()->sortOrder = -1;
  Box("dialog", {0, 0}, {300, 300}, popup);
  Box("scene", {0, 0}, {300, 300}, below);
  Box("home", {960, 540}, {300, 300});
  EXPECT_EQ(HitNames({960, 540}), (std::vector<std::string>{"dialog", "home", "scene"}));
}

TEST_F(EventsTest, RotatedAndScaledGraphicsAreHitWhereTheyAreDrawn) {
  GameObject* o = Box("bar", {960, 540}, {400, 40});
  // Turned about its centre it covers x 940 to 980 and y 340 to 740. The point (1100, 540) was
  // inside before the turn and must now miss.
  o->transform.localRotation = 90;  // now 40 wide, 400 tall
  EXPECT_EQ(TopHit({960, 700}), o);
  EXPECT_EQ(TopHit({1100, 540}), nullptr);
  // Scale applies before rotation, so shrinking the local height narrows the bar on screen to x
  // 955 to 965.
  o->transform.localScale = {1, 0.25f, 1};  // 10 wide after turning
  EXPECT_EQ(TopHit({975, 540}), nullptr);
  EXPECT_EQ(TopHit({962, 700}), o);
}

TEST_F(EventsTest, HandlersOnAParentReceiveWhatTheirChildrenAreHitWith) {
  // The panel is built without a graphic, so the icon takes the hit and the calls must travel up
  // to the parent.
  GameObject* panel = Box("panel", {500, 500}, {400, 400}, nullptr, false);
  auto* probe = panel->AddComponent<Probe>();
  Box("icon", {0, 0}, {100, 100}, panel);
  Tap({500, 500});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up", "click", "exit"}));
}

TEST_F(EventsTest, AClickNeedsDownAndUpOnTheSameObjectWithoutADrag) {
  GameObject* a = Box("a", {300, 300}, {200, 200});
  auto* probe = a->AddComponent<Probe>();
  Box("b", {800, 300}, {200, 200});

  Tap({300, 300});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up", "click", "exit"}));

  // A small wobble is still a tap.
  probe->calls.clear();
  Down({300, 300});
  Move({303, 302});
  Up({303, 302});
  Frame();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up", "click", "exit"}));

  // Released over another object: no click, and the exit comes when the pointer leaves.
  probe->calls.clear();
  // The up call still goes to the object that was pressed, although the pointer is over b by then.
  Drag({300, 300}, {800, 300});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "exit", "up"}));

  // Moved away and back before release: past the threshold it is no longer a tap.
  probe->calls.clear();
  // All four events wait for a single frame, so each move must be handled in turn; looking only at
  // the last position would show no movement. At x 360 the pointer is still inside a, which
  // reaches to 400, so no exit comes early.
  Down({300, 300});
  Move({360, 300});
  Move({300, 300});
  Up({300, 300});
  Frame();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"down", "up", "exit"}));
}

TEST_F(EventsTest, AButtonClicksTintsWhilePressedAndIgnoresTapsWhenNotInteractable) {
  GameObject* o = Box("play", {400, 400}, {200, 100});
  auto* button = o->AddComponent<Button>();
  Image* image = o->GetComponent<Image>();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });

  Down({400, 400});
  Frame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->tint, button->pressedColor);
  Move({700, 700});  // slides off: the tint goes, the click will not come
  Frame();
  EXPECT_EQ(image->tint, button->normalColor);
  Up({700, 700});
  Frame();
  EXPECT_EQ(clicks, 0);

  Tap({400, 400});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->tint, button->normalColor);

  // The tint changes without a frame being run.
  button->SetInteractable(false);
  EXPECT_EQ(image->tint, button->disabledColor);
  Tap({400, 400});
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(true);
  button->onClick.RemoveAllListeners();
  Tap({400, 400});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, ATapOnAnInactiveOrDestroyedButtonDoesNothing) {
  GameObject* o = Box("play", {400, 400}, {200, 100});
  int clicks = 0;
  o->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  o->SetActive(false);
  Tap({400, 400});
  // Active again, so that the second tap tests destruction and not the inactive state.
  o->SetActive(true);
  Destroy(o);
  Tap({400, 400});
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventsTest, DraggingAButtonInsideAScrollingListScrollsAndCancelsThePress) {
  GameObject* view = Box("view", {960, 540}, {1000, 300});
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Box("content", {0, 0}, {3000, 300}, view, false);
  content->transform.anchorMin = content->transform.anchorMax =
      content->transform.pivot = {0, 0.5f};
  content->transform.anchoredPosition = {0, 0};  // left edges aligned
  scroll->content = content;
  GameObject* item = Box("item", {0, 0}, {200, 200}, content);
  // Anchored to the content's left edge, which meets the view's at x 460, so 600 along it is world
  // x 1060.
  item->transform.anchorMin = item->transform.anchorMax = {0, 0.5f};
  item->transform.anchoredPosition = {600, 0};  // world x 1060
  auto* button = item->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });

  Down({1060, 540});
  Frame();
  EXPECT_TRUE(button->IsPressed());
  // The pointer goes 160 to the left in two steps. The button has the press, but the ScrollRect
  // above it takes over the drag, which releases the button and stops the click.
  Move({1040, 540});
  Frame();
  Move({900, 540});
  Frame();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_TRUE(scroll->IsDragging());
  Up({900, 540});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_LT(content->transform.anchoredPosition.x, -100.0f);
}

}  // namespace
