/*
 * Checks where rect transforms and canvases end up, by setting layout fields and comparing the
 * computed rectangles and points with numbers worked out by hand. The tests start from the
 * fixture's single canvas, 1920 x 1080 units with its origin at the lower left and y upwards.
 * Transform tests cover anchors, corner offsets, nested scale and rotation, hit tests and copying;
 * canvas tests cover fitting to the window and draw order. Several tests change the same transform
 * between checks, so later expectations rest on earlier assignments.
 */
#include "tests/uikit/ui_fixture.h"

#include "engine/ui/rect_transform.h"

namespace {

// Allows 0.001 on each value for float rounding. A failure is reported at these lines, so callers
// that loop over cases name the case with SCOPED_TRACE.
void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class LayoutTest : public UiTest {};

struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect world;
};

TEST_F(LayoutTest, AnchorsPivotsAndStretchPlaceTheRectangleInItsParent) {
  // The parent: 1000 x 500 with its lower-left corner at (100, 200).
  GameObject* parent = canvas->CreateChild("parent");
  parent->transform.anchorMin = parent->transform.anchorMax = {0, 0};
  parent->transform.pivot = {0, 0};
  parent->transform.anchoredPosition = {100, 200};
  parent->transform.sizeDelta = {1000, 500};

  // The pivot lands on the anchor point plus anchoredPosition, and sizeDelta is added to the span
  // between the anchors. For "stretch inset" the size is 1000 - 30 by 500 - 40, the centre is (600
  // + 5, 450), and so the lower-left corner is (605 - 485, 450 - 230) = (120, 220).
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {550, 425, 100, 50}},
      {"moved",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, -20},
       {100, 50},
       {560, 405, 100, 50}},
      {"top right pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {1000, 650, 100, 50}},
      {"lower left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {105, 205, 10, 10}},
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 1000, 500}},
      {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-30, -40}, {120, 220, 970, 460}},
      {"stretch across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 80}, {100, 450, 1000, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* child = parent->CreateChild(c.name);
    RectTransform& t = child->transform;
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.anchoredPosition;
    t.sizeDelta = c.sizeDelta;
    ExpectRect(t.GetWorldRect(), c.world);
  }
}

TEST_F(LayoutTest, CornerOffsetsRoundTripAndStretchInsetsMatchThem) {
  GameObject* o = canvas->CreateChild("panel");
  o->transform.Stretch(10, 20, 30, 40);
  EXPECT_EQ(o->transform.OffsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(o->transform.OffsetMax(), (Vector2{-30, -40}));
  ExpectRect(o->transform.GetWorldRect(), {10, 20, 1920 - 40, 1080 - 60});

  // Changing the pivot alone would shift the rectangle, so both corners are set again. The second
  // setter must leave the first corner in place: 1920 - 100 - 100 gives the width 1720.
  o->transform.pivot = {0.2f, 0.7f};
  o->transform.SetOffsetMin({100, 0});
  o->transform.SetOffsetMax({-100, 0});
  ExpectRect(o->transform.GetWorldRect(), {100, 0, 1720, 1080});
  EXPECT_NEAR(o->transform.OffsetMin().x, 100, 1e-3f);
  EXPECT_NEAR(o->transform.OffsetMax().x, -100, 1e-3f);

  o->transform.anchorMin = o->transform.anchorMax = {0.5f, 0.5f};
  o->transform.SetSize({300, 200});
  EXPECT_EQ(o->transform.Size(), (Vector2{300, 200}));
}

TEST_F(LayoutTest, NestedScaleAndRotationCarryThroughToTheWorldAndBack) {
  GameObject* parent = Box("parent", {960, 540}, {400, 200}, nullptr, false);
  parent->transform.localScale = {2, 2, 1};
  parent->transform.localRotation = 90;
  GameObject* child = parent->CreateChild("child");
  child->transform.anchoredPosition = {50, 0};  // 50 units right of the parent's centre
  child->transform.sizeDelta = {20, 10};

  // Turned a quarter to the left and doubled: "right" now points up, 100 world units.
  Vector2 centre = child->transform.LocalToWorld({0, 0});
  EXPECT_NEAR(centre.x, 960, 1e-3f);
  EXPECT_NEAR(centre.y, 640, 1e-3f);
  // The quarter turn makes the 20 x 10 child 10 x 20, and the scale doubles that to 20 x 40 around
  // (960, 640).
  ExpectRect(child->transform.GetWorldRect(), {950, 620, 20, 40});

  // The point is (-5, 10) from the child's centre; turned back that is (10, 5), and halved (5,
  // 2.5).
  auto back = child->transform.WorldToLocal({955, 650});
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, 5, 1e-3f);
  EXPECT_NEAR(back->y, 2.5f, 1e-3f);

  // A zero scale on one axis cannot be inverted, so there is no local point to return and nothing
  // can be hit.
  parent->transform.localScale = {0, 1, 1};
  EXPECT_FALSE(child->transform.WorldToLocal({960, 640}));
  EXPECT_FALSE(child->transform.Contains({960, 640}));
}

TEST_F(LayoutTest, ContainsHonoursRotationNotJustTheBounds) {
  // Turned by 45 degrees, the square reaches 70.7 from its centre along the axes but only 50 along
  // the diagonals. So 69 straight up is inside, while (45, 45), about 63.6 away, is outside. At
  // half scale the upward reach falls to 35.4, which still holds 34.
  GameObject* o = Box("diamond", {500, 500}, {100, 100});
  o->transform.localRotation = 45;
  EXPECT_TRUE(o->transform.Contains({500, 500}));
  EXPECT_TRUE(o->transform.Contains({500, 569}));   // along a diagonal, inside
  EXPECT_FALSE(o->transform.Contains({545, 545}));  // a corner of the unrotated square
  o->transform.localScale = {0.5f, 0.5f, 1};
  EXPECT_FALSE(o->transform.Contains({500, 569}));
  EXPECT_TRUE(o->transform.Contains({500, 534}));
}

TEST_F(LayoutTest, ACopiedTransformIsLaidOutAsARootAndAssignmentKeepsTheObject) {
  GameObject* parent = Box("parent", {300, 300}, {200, 200}, nullptr, false);
  GameObject* child = parent->CreateChild("child");
  // The copy has no object and so no parent; it is placed in the 1920 x 1080 area, at (960 - 50,
  // 540 - 50).
  RectTransform copy = child->transform;
  EXPECT_EQ(copy.gameObject(), nullptr);
  ExpectRect(copy.GetWorldRect(), {910, 490, 100, 100});
  copy.anchoredPosition = {10, 0};
  // Assignment brings the layout values but not the copy's missing owner. Under its parent again,
  // the child starts at 300 + 10 - 50 = 260.
  child->transform = copy;
  EXPECT_EQ(child->transform.gameObject(), child);
  ExpectRect(child->transform.GetWorldRect(), {260, 250, 100, 100});
}

struct WindowCase {
  int width, height;
  float scale;
  Rect area;  // window pixels covered by the canvas
};

TEST_F(LayoutTest, TheCanvasKeepsItsAspectInAnyWindowWithBarsOnTheSpareSides) {
  // The scale is the smaller of width / 1920 and height / 1080, and the spare space is split
  // evenly. At 800 x 1280 the width decides: the canvas is 450 pixels high, leaving (1280 - 450) /
  // 2 = 415 on each side.
  const WindowCase cases[] = {
      {1920, 1080, 1.0f, {0, 0, 1920, 1080}},
      {1280, 720, 2.0f / 3.0f, {0, 0, 1280, 720}},
      {1000, 1000, 1000.0f / 1920.0f, {0, 218.75f, 1000, 562.5f}},  // bars top and bottom
      {2560, 1080, 1.0f, {320, 0, 1920, 1080}},                     // bars left and right
      {800, 1280, 800.0f / 1920.0f, {0, 415, 800, 450}},            // a phone held upright
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // The size outlives this loop; the fixture's destructor puts 1920 x 1080 back.
    Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(Canvas::ScaleFactor(), c.scale, 1e-5f);
    ExpectRect(Canvas::ScreenRect(), c.area);
    // The canvas's top-left corner is the area's top-left pixel; y turns over.
    Vector2 topLeft = Canvas::CanvasToScreen({0, 1080});
    EXPECT_NEAR(topLeft.x, c.area.x, 1e-3f);
    EXPECT_NEAR(topLeft.y, c.area.y, 1e-3f);
    Vector2 p = Canvas::ScreenToCanvas(Canvas::CanvasToScreen({123, 456}));
    EXPECT_NEAR(p.x, 123, 1e-2f);
    EXPECT_NEAR(p.y, 456, 1e-2f);
  }
}

TEST_F(LayoutTest, CanvasesDrawBySortOrderAndKeepTheirOrderWhenEqual) {
  GameObject* overlay = engine.AddToActiveScene(GameObject::Create("overlay"));
  overlay->AddComponent<Canvas>()->sortOrder = 10;
  GameObject* second = engine.AddToActiveScene(GameObject::Create("second"));
  second->AddComponent<Canvas>();
  GameObject* hidden = engine.AddToActiveScene(GameObject::Create("hidden"));
  // Its order of 99 would put it last, but an inactive object's canvas is left out, hence three
  // entries below.
  hidden->AddComponent<Canvas>()->sortOrder = 99;
  hidden->SetActive(false);

  auto order = Canvas::AllInDrawOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->gameObject(), canvas);
  EXPECT_EQ(order[1]->gameObject(), second);
  EXPECT_EQ(order[2]->gameObject(), overlay);
}

}  // namespace
