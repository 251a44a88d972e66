/*
 * Checks what graphics would draw, by reading their meshes, rectangles and draw lists instead of
 * rendered pixels. Area and Bounds reduce a mesh to numbers that tables of cases can compare. The
 * canvas tests check that branches outside the visible area are left out without losing any that
 * reach in. Later tests cover fades, script detection in UTF-8 text, and the loading of named
 * pictures; that last fixture changes global Assets settings and puts them back afterwards.
 */
#include "tests/uikit/ui_fixture.h"

#include "engine/assets/assets.h"
#include "engine/assets/blank_image_loader.h"
#include "engine/core/time.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

class GraphicsTest : public UiTest {};

// Treats the mesh as a plain list of triangles and adds up half of each cross product. The
// absolute value makes winding irrelevant, and overlapping triangles count twice, so a mesh that
// covers a spot twice shows up as too large.
float Area(const std::vector<UIVertex>& mesh) {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
    Vector2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
  }
  return area;
}

Rect Bounds(const std::vector<UIVertex>& mesh) {
  // Starts inside out so that the first vertex sets both corners. An empty mesh would leave a
  // negative size, so callers must not pass one.
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const auto& v : mesh) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  float amount;
  float area;   // of the 200 x 100 image
  Rect bounds;  // world; the image spans (100, 100) to (300, 200)
};

TEST_F(GraphicsTest, FilledImagesCoverTheirFillAmountFromTheirOrigin) {
  GameObject* o = Box("fill", {200, 150}, {200, 100});
  auto* image = o->GetComponent<Image>();
  image->type = Image::Type::Filled;
  // The whole image is 20000, so a quarter is 5000, and 1.7 is cut to 1. Radial fills run
  // clockwise from their origin: half from the bottom covers the left side. Their angle is
  // measured as if the image were square: an eighth from the bottom ends at the lower-left corner,
  // a triangle of 100 x 50 / 2 = 2500. A true 45 degrees would reach only halfway to that corner.
  const FillCase cases[] = {
      {"left quarter",
       Image::FillMethod::Horizontal,
       Image::Left,
       0.25f,
       5000,
       {100, 100, 50, 100}},
      {"right quarter",
       Image::FillMethod::Horizontal,
       Image::Right,
       0.25f,
       5000,
       {250, 100, 50, 100}},
      {"bottom half", Image::FillMethod::Vertical, Image::Bottom, 0.5f, 10000, {100, 100, 200, 50}},
      {"top tenth", Image::FillMethod::Vertical, Image::Top, 0.1f, 2000, {100, 190, 200, 10}},
      {"empty", Image::FillMethod::Horizontal, Image::Left, 0.0f, 0, {}},
      {"over full", Image::FillMethod::Horizontal, Image::Left, 1.7f, 20000, {100, 100, 200, 100}},
      {"radial half",
       Image::FillMethod::Radial360,
       Image::RadialBottom,
       0.5f,
       10000,
       {100, 100, 100, 100}},
      {"radial quarter",
       Image::FillMethod::Radial360,
       Image::RadialTop,
       0.25f,
       5000,
       {200, 150, 100, 50}},
      {"radial eighth",
       Image::FillMethod::Radial360,
       Image::RadialBottom,
       0.125f,
       2500,
       {100, 100, 100, 50}},
      {"radial full",
       Image::FillMethod::Radial360,
       Image::RadialLeft,
       1.0f,
       20000,
       {100, 100, 200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    auto mesh = image->BuildMesh();
    EXPECT_NEAR(Area(mesh), c.area, 1.0f);
    if (c.area > 0) {
      Rect b = Bounds(mesh);
      EXPECT_NEAR(b.x, c.bounds.x, 0.01f);
      EXPECT_NEAR(b.y, c.bounds.y, 0.01f);
      EXPECT_NEAR(b.width, c.bounds.width, 0.01f);
      EXPECT_NEAR(b.height, c.bounds.height, 0.01f);
    }
  }
}

TEST_F(GraphicsTest, ASpriteMapsToItsTextureRectangleAndPreserveAspectShrinksAboutThePivot) {
  auto texture = std::make_shared<Texture>(400, 200);
  GameObject* o = Box("icon", {500, 500}, {200, 200});
  auto* image = o->GetComponent<Image>();
  image->sprite.texture = texture;
  // The rectangle counts y down from the top of the texture, as v does. Its lower edge is at 100 +
  // 100 = 200 of 200, so v is 1 there and 0.5 at its upper edge.
  image->sprite.rect = {0, 100, 200, 100};  // the lower-left quarter, 2:1
  auto mesh = image->BuildMesh();
  ASSERT_EQ(mesh.size(), 6u);
  EXPECT_EQ(mesh[0].uv, (Vector2{0.0f, 1.0f}));  // lower-left corner
  EXPECT_EQ(mesh[2].uv, (Vector2{0.5f, 0.5f}));  // upper-right corner

  // A 2:1 picture in a 200 x 200 box is drawn 200 x 100. The rectangle is relative to the pivot,
  // which also decides where the spare height goes: a pivot on the bottom edge puts the picture
  // there.
  image->preserveAspect = true;
  EXPECT_EQ(image->DrawRect(), (Rect{-100, -50, 200, 100}));
  o->transform.pivot = {0.5f, 0.0f};
  EXPECT_EQ(image->DrawRect(), (Rect{-100, 0, 200, 100}));
}

TEST_F(GraphicsTest, ABranchThatBoundsItsDrawingIsLeftOutOnlyWhileItIsWhollyOffTheCanvas) {
  // A row of cards, each with a badge inside it, on a panel scrolled so that the cards run
  // from off the left edge, across the canvas, to far off the right edge.
  GameObject* panel = Box("Panel", {0, 540}, {100, 100}, nullptr, false);
  std::vector<GameObject*> cards;
  for (int i = 0; i < 12; ++i) {
    GameObject* card =
        Box("Card" + std::to_string(i), {-700.0f + 400.0f * i, 0}, {300, 200}, panel);
    // Lets the canvas judge the whole branch by the card's rectangle. That holds only while the
    // children stay inside it, as the badge does: 60 to 140 across a card that reaches 150 from
    // its centre.
    card->transform.boundsDrawing = true;
    Box("Badge", {100, -50}, {80, 80}, card);
    cards.push_back(card);
  }
  const Rect visible{0, 0, 1920, 1080};
  auto names = [&] {
    std::vector<std::string> out;
    for (Graphic* g : canvas->GetComponent<Canvas>()->GraphicsInDrawOrder(visible)) {
      out.push_back(g->gameObject()->name);
    }
    return out;
  };
  // Cards 0 and 1 (x -850..-150) and 7 on (x 1950..) are off; card 2 straddles the left edge.
  auto listed = names();
  // Cards 2 to 6 are in view, centred at x 100 to 1700, each with its badge.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Badge"), 5);
  EXPECT_EQ(listed.front(), "Card2");
  EXPECT_EQ(canvas->GetComponent<Canvas>()->GraphicsInDrawOrder().size(), 24u)
      << "without a visible area nothing is left out";

  // Widened, scrolled or turned into view, a card is listed again.
  cards[1]->transform.localScale = {2.5f, 1.0f, 1.0f};  // x -675..75: reaches in
  EXPECT_EQ(names().front(), "Card1");
  // Unturned and 300 wide it would span 1890 to 2190 after the scroll below and cross the right
  // edge at 1920.
  cards[7]->transform.localRotation = 90.0f;     // 200 wide now
  panel->transform.anchoredPosition.x = -60.0f;  // card 7 centred at 2040: 1940..2140
  listed = names();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Card7"), 0)
      << "turned, it stays off, though unturned it would reach in";
  panel->transform.anchoredPosition.x = -200.0f;  // centred at 1900: 1800..2000
  listed = names();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Card7"), 1);
}

TEST_F(GraphicsTest, ARowListsTheCardsInViewWhereverItIsScrolledAndSkipsHiddenOnes) {
  GameObject* panel = Box("Row", {0, 540}, {100, 100}, nullptr, false);
  panel->transform.childrenInARow = true;
  std::vector<GameObject*> cards;
  for (int i = 0; i < 40; ++i) {
    GameObject* card = Box("Card" + std::to_string(i), {400.0f * i, 0}, {300, 200}, panel);
    card->transform.boundsDrawing = true;
    cards.push_back(card);
  }
  cards[3]->SetActive(false);
  const Rect visible{0, 0, 1920, 1080};
  // The cards whose rectangles reach into view, worked out one by one.
  auto expected = [&] {
    std::vector<std::string> out;
    for (GameObject* card : cards) {
      Rect r = card->transform.GetWorldRect();
      // Only x is compared, because the row's height always lies within the canvas.
      if (card->ActiveSelf() && r.x <= 1920 && r.x + r.width >= 0) out.push_back(card->name);
    }
    return out;
  };
  auto listed = [&] {
    std::vector<std::string> out;
    for (Graphic* g : canvas->GetComponent<Canvas>()->GraphicsInDrawOrder(visible)) {
      out.push_back(g->gameObject()->name);
    }
    return out;
  };
  // Small steps and long jumps in both directions, so a search that started from the last position
  // would be caught out if it failed to go back. At -20000 the last card is centred at -4400 and
  // the list must be empty. Comparing whole lists checks the order too.
  for (float x : {0.0f, -6000.0f, -6100.0f, -1000.0f, 0.0f, -15000.0f, -20000.0f, 500.0f}) {
    panel->transform.anchoredPosition.x = x;
    EXPECT_EQ(listed(), expected()) << "scrolled to " << x;
  }
  panel->transform.anchoredPosition.x = 0.0f;
  std::vector<std::string> shown = listed();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Card3"), 0) << "hidden";
  EXPECT_EQ(shown.size(), 5u);  // cards 0, 1, 2, 4 and 5 (centred at 2000, it reaches in)
}

TEST_F(GraphicsTest, RawImageDrawsItsUvRectangle) {
  GameObject* o = Box("video", {960, 540}, {1920, 1080}, nullptr, false);
  auto* raw = o->AddComponent<RawImage>();
  // Takes the upper half of the picture: v is 0 at the top, so the lower-left vertex gets 0.5.
  raw->uvRect = {0.0f, 0.0f, 1.0f, 0.5f};
  auto mesh = raw->BuildMesh();
  EXPECT_EQ(mesh[0].position, (Vector2{0, 0}));
  EXPECT_EQ(mesh[0].uv, (Vector2{0.0f, 0.5f}));
  EXPECT_EQ(mesh[2].uv, (Vector2{1.0f, 0.0f}));
}

TEST_F(GraphicsTest, APreservedAspectRawImageLetterboxesItsPictureInsteadOfStretchingIt) {
  GameObject* o = Box("video", {960, 540}, {1920, 1080}, nullptr, false);
  auto* raw = o->AddComponent<RawImage>();
  raw->preserveAspect = true;
  struct Case {
    int width, height;
    Rect bounds;
  };
  // The picture keeps its shape and the spare space is halved. For 4:3 the width is 1080 x 4 / 3 =
  // 1440, leaving 240 on each side; for 5:1 the height is 1920 / 5 = 384, leaving 348.
  const Case cases[] = {
      {640, 480, {240, 0, 1440, 1080}},  // 4:3: bars left and right
      {1000, 200, {0, 348, 1920, 384}},  // 5:1: bars above and below
      {1280, 720, {0, 0, 1920, 1080}},   // 16:9 fills the screen
  };
  for (const Case& c : cases) {
    raw->texture = std::make_shared<Texture>(c.width, c.height);
    EXPECT_EQ(Bounds(raw->BuildMesh()), c.bounds) << c.width << "x" << c.height;
  }
}

TEST_F(GraphicsTest, CrossFadeAlphaRunsOnScaledOrRealTimeAndLeavesTheColourAlone) {
  auto* scaled = Box("a", {100, 100}, {10, 10})->GetComponent<Image>();
  auto* real = Box("b", {200, 100}, {10, 10})->GetComponent<Image>();
  // The last argument picks the clock: false follows the time scale, true ignores it.
  scaled->CrossFadeAlpha(0.0f, 1.0f, false);
  real->CrossFadeAlpha(0.0f, 1.0f, true);
  Run(0.5);
  EXPECT_NEAR(scaled->CrossFadeAlphaValue(), 0.5f, 0.02f);
  EXPECT_NEAR(real->DrawColor().a, 0.5f, 0.02f);
  EXPECT_EQ(scaled->color.a, 1.0f);

  // With time stopped only the real-time fade finishes. The scale is global, so it is set back
  // before anything else runs.
  Time::SetTimeScale(0.0);
  Run(0.5);
  Time::SetTimeScale(1.0);
  EXPECT_NEAR(scaled->CrossFadeAlphaValue(), 0.5f, 0.02f);
  EXPECT_EQ(real->CrossFadeAlphaValue(), 0.0f);
  EXPECT_FALSE(real->IsFading());

  // A new fade starts from where the last one got to; zero duration is immediate.
  scaled->CrossFadeAlpha(1.0f, 0.5f, false);
  Run(0.25);
  EXPECT_NEAR(scaled->CrossFadeAlphaValue(), 0.75f, 0.03f);
  // Takes effect without a frame and also replaces the fade still running, which would otherwise
  // carry on towards 1.
  scaled->CrossFadeAlpha(0.2f, 0.0f, false);
  EXPECT_EQ(scaled->CrossFadeAlphaValue(), 0.2f);
  Run(0.5);
  EXPECT_EQ(scaled->CrossFadeAlphaValue(), 0.2f);

  // A graphic destroyed mid-fade is dropped without harm.
  real->CrossFadeAlpha(1.0f, 1.0f, true);
  Destroy(real->gameObject());
  Run(0.1);
}

TEST(TextScript, DevanagariIsDetectedFromItsCodePoints) {
  struct Case {
    const char* text;
    TextScript script;
  };
  const Case cases[] = {
      {"", TextScript::Latin},
      {"Video downloading", TextScript::Latin},
      {"\xe0\xa4\x9a\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa4\xbe", TextScript::Devanagari},  // a Hindi word
      {"Play \xe0\xa4\x85", TextScript::Devanagari},
      {"\xe0\xa5\xbf", TextScript::Devanagari},     // U+097F, the last of the block
      {"\xe0\xa6\x85", TextScript::Latin},          // U+0985, Bengali
      {"caf\xc3\xa9 \xe0\xa4", TextScript::Latin},  // cut short: no whole code point
  };
  // One Devanagari letter anywhere decides for the whole text, while a sequence cut short decides
  // nothing.
  for (const auto& c : cases) EXPECT_EQ(Text::DetectScript(c.text), c.script) << c.text;
  EXPECT_EQ(Utf8::Length("a\xe0\xa4\x85z"), 3u);
  // Character 2 starts after one byte for the a and three for the letter, at byte 4.
  EXPECT_EQ(Utf8::Offset("a\xe0\xa4\x85z", 2), 4u);
}

class AssetsTest : public ::testing::Test {
 protected:
  AssetsTest() {
    dir = std::filesystem::temp_directory_path() /
          ("rhymebox-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    Assets::Clear();
    Assets::SetRoot(dir.string());
    Assets::SetImageLoader(&loader);
  }
  ~AssetsTest() override {
    // Assets keeps its state between tests, and its loader pointer refers to a member of this
    // fixture, so both are reset before that member is destroyed.
    Assets::Clear();
    Assets::SetImageLoader(nullptr);
    Assets::SetRoot("assets");
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  BlankImageLoader loader;
};

TEST_F(AssetsTest, NamesMapThroughTheManifestAndLoadOnce) {
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(dir / "assets.json") << R"({"images": {"gate_fill": "ui/gate_fill.png",
                                                        "logo": {"path": "ui/logo.png"}}})";
  ASSERT_TRUE(Assets::LoadManifest((dir / "assets.json").string()));
  std::string fill = (dir / "ui/gate_fill.png").string();
  // No picture is written to disk; the loader is told the size for this exact path.
  loader.SetSize(fill, 300, 30);
  EXPECT_EQ(Assets::PathOf("gate_fill"), fill);
  EXPECT_EQ(Assets::PathOf("logo"), (dir / "ui/logo.png").string());
  // A name the manifest lacks is taken as a path under the root.
  EXPECT_EQ(Assets::PathOf("ui/other.png"), (dir / "ui/other.png").string());

  Sprite s = Assets::Sprite("gate_fill");
  ASSERT_TRUE(s);
  EXPECT_EQ(s.rect, (Rect{0, 0, 300, 30}));
  EXPECT_EQ(Assets::Sprite("gate_fill"), s);
  EXPECT_EQ(loader.LoadCount(), 1);
}

TEST_F(AssetsTest, AMissingPictureOrABrokenManifestGivesAnEmptySpriteNotACrash) {
  std::ofstream(dir / "broken.json") << "{ not json";
  EXPECT_FALSE(Assets::LoadManifest((dir / "broken.json").string()));
  EXPECT_FALSE(Assets::LoadManifest((dir / "absent.json").string()));
  loader.SetMissing(Assets::PathOf("gone.png"));
  EXPECT_FALSE(Assets::Sprite("gone.png"));
  EXPECT_FALSE(Assets::Sprite("gone.png"));
  EXPECT_EQ(loader.LoadCount(), 1);  // a failure is not retried every frame
  Assets::SetImageLoader(nullptr);
  EXPECT_FALSE(Assets::Sprite("anything.png"));
}

TEST_F(AssetsTest, TheShippedManifestNamesFilesThatExist) {
  // The macro must expand to a string literal, since it is joined to the path by placing the two
  // side by side.
  Assets::SetRoot(RHYMEBOX_SOURCE_DIR "/assets");
  ASSERT_TRUE(Assets::LoadManifest(RHYMEBOX_SOURCE_DIR "/assets/assets.json"));
  ASSERT_TRUE(Assets::Has("button.exit"));
  EXPECT_TRUE(std::filesystem::exists(Assets::PathOf("button.exit")))
      << Assets::PathOf("button.exit");
}

}  // namespace
