/*
 * Draws small scenes through the SDL backend without a window and checks the pixels that come out.
 * The fixture owns the clock, engine, backend and one canvas: tests add graphics to it, Draw
 * renders and copies the frame, and the checks read that copy, so a change shows up in them after
 * another Draw. Scenes are placed in canvas units with y up, while the copy is addressed in pixels
 * from the top. Some tests also call DrawChanges, which redraws just what changed and returns
 * whether it drew anything, or count the textures the renderer holds.
 */
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/run/screenshots.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};

// Equality and printing let the test macros compare whole pixels and show both values when they
// differ.
struct Rgb {
  int r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
  friend std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
  }
};

// A headless frame of 1920 x 1080 (or another size) over a scene the test builds.
class RenderTest : public ::testing::Test {
 protected:
  // Assets is static, so it is emptied and given this fixture's loader before a scene is built.
  // One frame runs after the canvas is created, before the test adds anything.
  explicit RenderTest(int width = 1920, int height = 1080)
      : backend_(SdlBackend::Options{.headless = true, .width = width, .height = height}) {
    Assets::Clear();
    Assets::SetImageLoader(&loader_);
    canvas_ = CreateCanvas(engine_.ActiveScene(), "Canvas", 0);
    Frame();
  }
  // The loader is a member and dies right after this body, so the static pointer to it has to go
  // first.
  ~RenderTest() override {
    Assets::SetImageLoader(nullptr);
    Assets::Clear();
  }

  // Runs the engine for one step but draws nothing; Draw does the reverse and leaves the clock
  // alone.
  void Frame() {
    clock_.Advance(1.0 / 60.0);
    engine_.RunFrame();
  }
  // A graphic in a rectangle given in canvas units from the lower-left corner.
  template <typename T>
  T* Add(const std::string& name, Rect rect, Color color, GameObject* parent = nullptr) {
    GameObject* object = (parent ? parent : canvas_)->CreateChild(name);
    // With anchors and pivot all at the lower-left corner, the position is that corner and
    // sizeDelta is the plain size.
    object->transform.anchorMin = object->transform.anchorMax = {0, 0};
    object->transform.pivot = {0, 0};
    object->transform.anchoredPosition = {rect.x, rect.y};
    object->transform.sizeDelta = {rect.width, rect.height};
    T* graphic = object->AddComponent<T>();
    graphic->color = color;
    return graphic;
  }
  // Draws the frame and replaces the copy that At and Pixel read. Both need one Draw before them,
  // as there is no copy until then.
  void Draw() {
    backend_.DrawFrame();
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(backend_.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels,
                         frame->pitch);
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = frame;
  }
  // The pixel at canvas point (x, y), y up, as drawn last.
  Rgb At(float x, float y) const {
    // Turns y over and applies the canvas scale. In a 1920 x 1080 frame the point (120, 850) is
    // read from row 1080 - 850 = 230.
    Vector2 p = Canvas::CanvasToScreen({x, y});
    return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  Rgb Pixel(int x, int y) const {
    // The pitch is in bytes, and a quarter of it is the row length in 32-bit words, which may be
    // more than the width. The point has to lie inside the frame; nothing checks it here.
    Uint32 v = static_cast<Uint32*>(frame_->pixels)[y * frame_->pitch / 4 + x];
    Uint8 r, g, b;
    SDL_GetRGB(v, frame_->format, &r, &g, &b);
    return {r, g, b};
  }
  // Pixels of a canvas rectangle that differ from `background`.
  int CountNot(Rect rect, Rgb background) const {
    // Takes one sample per canvas unit, which equals a count of pixels when the canvas scale is 1.
    int count = 0;
    for (float y = rect.y; y < rect.y + rect.height; y += 1.0f) {
      for (float x = rect.x; x < rect.x + rect.width; x += 1.0f) count += At(x, y) != background;
    }
    return count;
  }

  void TearDown() override {
    if (frame_) SDL_FreeSurface(frame_);
  }

  // The engine refers to the clock and therefore comes after it, so it is also destroyed before
  // it.
  VirtualClock clock_;
  Engine engine_{clock_};
  SdlBackend backend_;
  SdlImageLoader loader_;
  GameObject* canvas_ = nullptr;
  SDL_Surface* frame_ = nullptr;
};

TEST_F(RenderTest, ColouredImagesLandAtTheirRectanglesInDrawOrder) {
  Add<Image>("Background", {0, 0, 1920, 1080}, WHITE);
  Add<Image>("Red", {100, 800, 200, 100}, RED);
  // Red spans x from 100 to 300 and this one from 150 to 450, so x = 250 lies on both and x = 400
  // on the blue and the white alone.
  Add<Image>("HalfBlue", {150, 800, 300, 100}, {0, 0, 1, 0.5f});  // over the red's right half
  Draw();
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(At(120, 850), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(120, 790), (Rgb{255, 255, 255}));
  Rgb mixed = At(250, 850);  // half blue over red
  // Half of 255 is 127.5; the tolerance allows for either rounding in the blend.
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  Rgb overWhite = At(400, 850);
  EXPECT_EQ(overWhite.r, overWhite.g);
  EXPECT_NEAR(overWhite.r, 128, 2);
}

TEST_F(RenderTest, FilledImagesShowTheirFillAmount) {
  auto* horizontal = Add<Image>("Horizontal", {100, 100, 400, 100}, RED);
  horizontal->type = Image::Type::Filled;
  // Half of the width from 100 to 500 fills up to x = 300, between the two points read below.
  horizontal->fillAmount = 0.5f;
  auto* vertical = Add<Image>("Vertical", {600, 100, 100, 400}, RED);
  vertical->type = Image::Type::Filled;
  vertical->fillMethod = Image::FillMethod::Vertical;
  // A quarter of the height from 100 to 500 fills up to y = 200, so y = 150 is red and y = 300 is
  // not.
  vertical->fillAmount = 0.25f;
  auto* radial = Add<Image>("Radial", {1000, 100, 400, 400}, RED);
  radial->type = Image::Type::Filled;
  radial->fillMethod = Image::FillMethod::Radial360;
  radial->fillOrigin = Image::RadialTop;
  radial->fillAmount = 0.25f;  // clockwise from the top: the upper-right quarter
  Draw();
  const Rgb red{255, 0, 0}, black{0, 0, 0};
  EXPECT_EQ(At(150, 150), red);
  EXPECT_EQ(At(450, 150), black);
  EXPECT_EQ(At(650, 150), red);
  EXPECT_EQ(At(650, 300), black);
  EXPECT_EQ(At(1300, 400), red);    // upper right
  EXPECT_EQ(At(1100, 400), black);  // upper left
  EXPECT_EQ(At(1300, 200), black);  // lower right
}

TEST_F(RenderTest, RotationAndScaleMoveTheDrawnPixels) {
  auto* rotated = Add<Image>("Rotated", {300, 300, 200, 200}, RED);
  // The pivot moves to the middle and the position with it, so the square still covers 300 to 500
  // before it turns.
  rotated->transform().pivot = {0.5f, 0.5f};
  rotated->transform().anchoredPosition = {400, 400};
  rotated->transform().localRotation = 45.0f;
  auto* scaled = Add<Image>("Scaled", {1000, 300, 100, 100}, BLUE);
  // The pivot is still the lower-left corner, so the square grows to the right, from 1000 to 1200,
  // and x = 1150 lies in the added half.
  scaled->transform().localScale = {2.0f, 1.0f, 1.0f};
  Draw();
  // Half the diagonal is about 141, so 130 above the centre is inside. The corner point is 90 + 90
  // = 180 from the centre along the two axes, more than 141, and so outside.
  EXPECT_EQ(At(400, 530), (Rgb{255, 0, 0}));  // above the unrotated square, inside the diamond
  EXPECT_EQ(At(310, 310), (Rgb{0, 0, 0}));    // its corner, cut off by the rotation
  EXPECT_EQ(At(1150, 350), (Rgb{0, 0, 255}));
}

TEST_F(RenderTest, SpritesDrawTheirPictureTintedAndKeepTheirAspectWhenAsked) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 255, 0, 255));
  auto* wide = Add<Image>("Wide", {100, 100, 400, 400}, WHITE);
  wide->sprite = Sprite::Whole(SdlImageLoader::FromSurface(picture, "green"));
  wide->preserveAspect = true;  // 400 x 200 at the bottom of the square (its pivot)
  auto* tinted = Add<Image>("Tinted", {600, 100, 100, 100}, {1, 0, 1, 1});
  tinted->sprite = wide->sprite;
  Draw();
  EXPECT_EQ(At(300, 150), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(300, 350), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(650, 150), (Rgb{0, 0, 0}));  // magenta tint on green leaves nothing
  // Both images use the same sprite and therefore share one texture.
  EXPECT_EQ(backend_.UI()->TextureCount(), 1u);
  // Drawn at the same size again, each picture comes from one copy scaled to that size.
  Draw();
  EXPECT_EQ(At(300, 150), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(300, 350), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(650, 150), (Rgb{0, 0, 0}));
  // One copy for 400 x 200 and one for 100 x 100, although the picture is the same.
  EXPECT_EQ(backend_.UI()->ScaledCount(), 2u);
}

TEST_F(RenderTest, RawImagePixelsAreUploadedAgainWhenTheyChange) {
  auto* raw = Add<RawImage>("Video", {100, 100, 200, 200}, WHITE);
  raw->texture = std::make_shared<Texture>(2, 2);
  // Two pixels of 4 bytes make a row of 8 bytes, and two rows make the 16 bytes given.
  raw->texture->SetPixels(2, 2, 8, PixelFormat::RGBA32, std::vector<uint8_t>(16, 255));
  Draw();
  EXPECT_EQ(At(200, 200), (Rgb{255, 255, 255}));
  // In B, G, R, X order these bytes are red, as the check below expects; read as RGBA they would
  // be blue. The fourth byte is 0 and must not be taken for alpha, or nothing would show.
  std::vector<uint8_t> blue = {0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0};  // B,G,R,X
  raw->texture->SetPixels(2, 2, 8, PixelFormat::BGRX32, blue);
  Draw();
  EXPECT_EQ(At(200, 200), (Rgb{255, 0, 0}));
}

TEST_F(RenderTest, TextDrawsInsideItsRectangleInBothScripts) {
  auto* latin = Add<Text>("Latin", {100, 700, 600, 100}, WHITE);
  latin->text = "Hello rhymes";
  latin->fontSize = 60;
  latin->alignment = TextAnchor::MiddleCenter;
  auto* hindi = Add<Text>("Hindi", {100, 400, 600, 100}, {1, 1, 0, 1});
  hindi->text = "नमस्ते बच्चों";
  hindi->fontSize = 60;
  Draw();
  const Rgb black{0, 0, 0};
  EXPECT_GT(CountNot({100, 700, 600, 100}, black), 800);
  EXPECT_EQ(CountNot({100, 600, 600, 90}, black), 0);  // nothing spills below
  EXPECT_GT(CountNot({100, 400, 600, 100}, black), 800);
  EXPECT_EQ(CountNot({100, 700, 80, 100}, black), 0);  // centred: the left edge stays clear
  // One rendered text is held for each of the two Text components.
  EXPECT_EQ(backend_.UI()->TextCount(), 2u);
}

// The whole frame of a software renderer, as 0xAARRGGBB words.
std::vector<Uint32> PixelsOf(SDL_Renderer* renderer) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The rows are packed without padding, so the pitch is exactly four bytes per pixel of width.
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  return pixels;
}

TEST_F(RenderTest, DrawingOnlyTheChangesGivesTheSameFrameAsDrawingItAll) {
  // A picture with a gradient under the changes, so that a wrongly placed or missed area
  // shows; a moving sprite, a fading square, a text that changes and one that goes.
  SDL_Surface* sky = SDL_CreateRGBSurfaceWithFormat(0, 64, 36, 32, SDL_PIXELFORMAT_ARGB8888);
  // The largest values are 63 * 4 = 252 and 35 * 7 = 245, so no channel wraps around and
  // neighbouring picture cells differ.
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 64; ++x) {
      auto v = static_cast<Uint8>(x * 4);
      static_cast<Uint32*>(sky->pixels)[y * sky->pitch / 4 + x] =
          SDL_MapRGBA(sky->format, v, static_cast<Uint8>(y * 7), 255 - v, 255);
    }
  }
  auto* background = Add<Image>("Sky", {0, 0, 1920, 1080}, WHITE);
  background->sprite = Sprite::Whole(SdlImageLoader::FromSurface(sky, "sky"));
  SDL_Surface* wing = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  // The bird is half transparent, so an area blended twice without being restored first would come
  // out a different colour.
  SDL_FillRect(wing, nullptr, SDL_MapRGBA(wing->format, 255, 0, 0, 160));
  auto* bird = Add<Image>("Bird", {100, 600, 160, 128}, WHITE);
  bird->sprite = Sprite::Whole(SdlImageLoader::FromSurface(wing, "bird"));
  auto* square = Add<Image>("Square", {900, 200, 300, 300}, {0, 0, 1, 0.8f});
  auto* label = Add<Text>("Label", {1200, 800, 600, 100}, WHITE);
  label->text = "Rhyme 1";
  label->fontSize = 60;
  auto* gone = Add<Text>("Gone", {100, 100, 600, 100}, {1, 1, 0, 1});
  gone->text = "Going soon";
  gone->fontSize = 48;

  // A second backend that draws the same scene in full, as the yardstick for the partial one.
  SdlBackend reference(SdlBackend::Options{.headless = true, .width = 1920, .height = 1080});
  UIRenderer& partial = *backend_.UI();
  ASSERT_TRUE(partial.DrawChanges(true, false));  // the first frame: all of it
  // The pictures drawn at another size are drawn again once from their scaled copies.
  EXPECT_TRUE(partial.DrawChanges(true, false));
  EXPECT_FALSE(partial.DrawChanges(true, false)) << "nothing changed, nothing drawn";
  reference.UI()->Draw();

  // Each step is drawn before the next one runs, so an error left behind by one step stays in the
  // partial frame and also shows in the later comparisons.
  const std::vector<std::function<void()>> steps = {
      [&] { bird->transform().anchoredPosition.x += 37.0f; },
      [&] {
        bird->transform().anchoredPosition =
            bird->transform().anchoredPosition + Vector2{23.0f, -11.0f};
      },
      [&] { square->color.a = 0.3f; },
      [&] { label->text = "Rhyme 2"; },
      [&] { gone->gameObject()->SetActive(false); },
      [&] {
        // A negative scale mirrors the bird about its lower-left pivot, so it also lands on the
        // other side of that point, and both the old and the new area need drawing.
        bird->transform().localScale = {-1.0f, 1.0f, 1.0f};  // mirrored, as the birds turn
        square->transform().localRotation = 30.0f;
      },
      [&] { bird->transform().anchoredPosition.x = 1700.0f; },
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i]();
    ASSERT_TRUE(partial.DrawChanges(true, false)) << "step " << i;
    // Adds up the drawn rectangles in 64 bits; the limit is half of the frame, 1,036,800 pixels.
    // This is read before the loop below, whose further calls draw again.
    int64_t drawnArea = 0;
    for (const SDL_Rect& r : partial.LastDrawn()) drawnArea += static_cast<int64_t>(r.w) * r.h;
    EXPECT_LT(drawnArea, 1920 * 1080 / 2) << "step " << i << " drew most of the frame";
    // Repeats until nothing is left to draw, so pictures shown at a new size have also been
    // redrawn from their scaled copies.
    while (partial.DrawChanges(true, false)) {
    }
    // Drawn twice for the same reason: the second pass uses the scaled copies that the partial
    // frame has reached by now.
    reference.UI()->Draw();
    reference.UI()->Draw();
    // The frames are compared inside EXPECT_TRUE, so a failure names the step instead of printing
    // pixels.
    EXPECT_TRUE(PixelsOf(backend_.Renderer()) == PixelsOf(reference.Renderer())) << "step " << i;
  }
}

TEST_F(RenderTest, APngIsDecodedWhenFirstWantedAndAgainAfterItsPixelsAreGivenBack) {
  auto path = (std::filesystem::temp_directory_path() / "rhymebox-lazy.png").string();
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(picture, path.c_str()), 0);
  SDL_FreeSurface(picture);
  auto texture = loader_.LoadFile(path);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 6);  // from the header alone
  EXPECT_EQ(texture->height, 3);
  // With the file gone, pixels could be present just if LoadFile had already decoded them, which
  // the next check rules out.
  std::filesystem::remove(path);  // nothing has read the pixels yet
  EXPECT_EQ(SdlImageLoader::SurfaceOf(*texture), nullptr) << "decoded at load after all";

  // The file is written again because the first texture was loaded from one that no longer exists
  // and was not decoded.
  picture = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(picture, path.c_str()), 0);
  SDL_FreeSurface(picture);
  texture = loader_.LoadFile(path);
  auto* image = Add<Image>("Blue", {100, 100, 600, 300}, WHITE);
  image->sprite = Sprite::Whole(texture);
  Draw();
  EXPECT_EQ(At(400, 250), (Rgb{0, 0, 255}));
  // Gives up the decoded pixels while the file is still there to be read again; it is removed
  // after the last check.
  SdlImageLoader::Release(*texture);
  Draw();
  EXPECT_EQ(At(400, 250), (Rgb{0, 0, 255}));  // decoded again
  std::filesystem::remove(path);
}

TEST_F(RenderTest, PicturesFirstSeenTogetherAreDecodedSideBySideEachIntoItsOwnTexture) {
  // Six pictures of their own sizes and colours, one listed twice, and a file whose header is
  // sound but whose pixels are not; drawn in one frame, each shows its own colour.
  auto dir = std::filesystem::temp_directory_path() / "rhymebox-prepare";
  std::filesystem::create_directories(dir);
  std::vector<std::shared_ptr<Texture>> textures;
  for (int i = 0; i < 6; ++i) {
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, 8 + i, 4 + i, 32, SDL_PIXELFORMAT_ARGB8888);
    // The channels stay in range: for i = 5 they are 200 and 55. Both the colour and the size
    // depend on i, so a picture decoded into another's texture is noticed.
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 40 * i, 255 - 40 * i, 7, 255));
    std::string path = (dir / ("p" + std::to_string(i) + ".png")).string();
    ASSERT_EQ(IMG_SavePNG(picture, path.c_str()), 0);
    SDL_FreeSurface(picture);
    textures.push_back(loader_.LoadFile(path));
    ASSERT_TRUE(textures.back());
  }
  std::string broken = (dir / "broken.png").string();
  std::filesystem::copy_file(dir / "p0.png", broken,
                             std::filesystem::copy_options::overwrite_existing);
  // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. Loading
  // therefore still finds the size, and it is the decoding that fails.
  std::filesystem::resize_file(broken, 40);  // the header and a little of the pixels
  auto brokenTexture = loader_.LoadFile(broken);
  ASSERT_TRUE(brokenTexture);
  for (int i = 0; i < 6; ++i) {
    // The squares start 250 apart and are 200 wide, so the last one ends at x = 1550 and none
    // overlap. Their centres are at 200 + 250 * i.
    auto* image = Add<Image>("P" + std::to_string(i), {100.0f + 250.0f * i, 100, 200, 200}, WHITE);
    image->sprite = Sprite::Whole(textures[i]);
  }
  // Uses the texture of the fourth picture again, so (120, 135, 7) is expected here too.
  Add<Image>("Again", {100, 600, 200, 200}, WHITE)->sprite = Sprite::Whole(textures[3]);
  Add<Image>("Broken", {600, 600, 200, 200}, {1, 0, 1, 1})->sprite = Sprite::Whole(brokenTexture);
  Draw();
  std::filesystem::remove_all(dir);  // all read in that frame
  for (int i = 0; i < 6; ++i) {
    SDL_Surface* surface = SdlImageLoader::SurfaceOf(*textures[i]);
    ASSERT_NE(surface, nullptr) << i;
    EXPECT_EQ(surface->w, 8 + i);
    EXPECT_EQ(At(200 + 250 * i, 200), (Rgb{40 * i, 255 - 40 * i, 7})) << i;
  }
  EXPECT_EQ(At(200, 700), (Rgb{120, 135, 7}));
  EXPECT_EQ(SdlImageLoader::SurfaceOf(*brokenTexture), nullptr);
  // The image's own colour is magenta, which none of the pictures has.
  EXPECT_EQ(At(700, 700), (Rgb{255, 0, 255}))
      << "a picture that cannot be read draws as its colour";
}

// A tenth of the usual size in both directions, which keeps the hundreds of draws below cheap.
// Scenes are still given in the same canvas units.
class SmallFrameTest : public RenderTest {
 protected:
  SmallFrameTest() : RenderTest(192, 108) {}
};

TEST_F(SmallFrameTest, APictureLongOffTheCanvasGivesBackItsTexture) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 255, 0, 255));
  auto* image = Add<Image>("Thumbnail", {100, 100, 400, 400}, WHITE);
  image->sprite = Sprite::Whole(SdlImageLoader::FromSurface(picture, "thumbnail"));
  Draw();
  EXPECT_EQ(backend_.UI()->TextureCount(), 1u);
  image->transform().anchoredPosition.x = 5000.0f;  // scrolled far away
  // Draw does not move the clock, so the wait is made of draws alone: the texture is still held
  // after 300 and gone after 900.
  for (int i = 0; i < 300; ++i) Draw();
  EXPECT_EQ(backend_.UI()->TextureCount(), 1u) << "kept for a while";
  for (int i = 0; i < 600; ++i) Draw();
  EXPECT_EQ(backend_.UI()->TextureCount(), 0u);
  image->transform().anchoredPosition.x = 100.0f;
  Draw();
  EXPECT_EQ(At(300, 300), (Rgb{0, 255, 0}));  // made again when back on the canvas
}

// The canvas keeps its scale of 1 in this window and leaves 1440 - 1080 = 360 rows over, 180 above
// and 180 below. Rows 180 to 1259 are canvas.
class LetterboxTest : public RenderTest {
 protected:
  LetterboxTest() : RenderTest(1920, 1440) {}
};

TEST_F(LetterboxTest, AWindowOfAnotherAspectGetsBlackBarsAndTheCanvasStaysWhole) {
  Add<Image>("Background", {-500, -500, 3000, 3000}, WHITE);  // larger than the canvas
  Draw();
  // Read with Pixel, as the bars lie outside the canvas. Rows 100 and 1340 are in the bars, 200
  // and 1250 just inside the canvas.
  EXPECT_EQ(Pixel(960, 100), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(960, 1340), (Rgb{0, 0, 0}));
  EXPECT_EQ(Pixel(960, 200), (Rgb{255, 255, 255}));
  EXPECT_EQ(Pixel(960, 1250), (Rgb{255, 255, 255}));
}

TEST_F(RenderTest, ScreenshotWritesAPngOfTheFrame) {
  Add<Image>("Red", {0, 0, 960, 1080}, RED);
  auto path = (std::filesystem::temp_directory_path() / "rhymebox-shot.png").string();
  std::string error;
  // No Draw comes before this, so Take itself has to bring the scene into the picture.
  ASSERT_TRUE(Screenshots::Take(path, error)) << error;
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 1920);
  EXPECT_EQ(png->h, 1080);
  // The file may load in another pixel format, so it is converted before its pixels are read as
  // 32-bit words. The mask then drops alpha.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  auto* px = static_cast<Uint32*>(argb->pixels);
  EXPECT_EQ(px[540 * argb->pitch / 4 + 100] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px[540 * argb->pitch / 4 + 1800] & 0xFFFFFF, 0x000000u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(png);
  std::filesystem::remove(path);
  // A path that cannot be written must give false and an error that names the path.
  EXPECT_FALSE(Screenshots::Take("/no/such/dir/shot.png", error));
  EXPECT_NE(error.find("/no/such/dir/shot.png"), std::string::npos);
}

}  // namespace

TEST_F(RenderTest, NothingIsDrawnForWhatMovesUnderAFullScreenOpaqueGraphic) {
  auto* bird = Add<Image>("Bird", {100, 600, 160, 128}, {1, 0, 0, 1});
  // This canvas has order 1 and lies above the fixture's canvas, which has order 0.
  GameObject* player = CreateCanvas(engine_.ActiveScene(), "Player", 1);
  Add<Image>("Backdrop", {0, 0, 1920, 1080}, {0, 0, 0, 1}, player);
  auto* picture = Add<Image>("Picture", {400, 200, 800, 450}, {0, 0, 1, 1}, player);
  Frame();
  UIRenderer& ui = *backend_.UI();
  // Draws until nothing is pending, so the next result depends on the bird's move alone.
  while (ui.DrawChanges(true, false)) {
  }
  Canvas* home = canvas_->GetComponent<Canvas>();
  EXPECT_TRUE(home->IsCovered());
  EXPECT_FALSE(player->GetComponent<Canvas>()->IsCovered());

  // Moves the bird from x = 100 to 400 while it is hidden. Its centre is then (480, 660), the
  // point read at the end.
  bird->transform().anchoredPosition.x += 300.0f;
  EXPECT_FALSE(ui.DrawChanges(true, false)) << "the bird moved where no one sees it";
  picture->color = {0, 1, 0, 1};
  ASSERT_TRUE(ui.DrawChanges(true, false));
  for (const SDL_Rect& r : ui.LastDrawn()) EXPECT_LT(r.w, 1920) << "only the picture is drawn";

  // Once the player is gone, the home canvas has to be drawn again with the bird's new place,
  // although its move caused no drawing at the time.
  player->SetActive(false);
  Frame();
  ASSERT_TRUE(ui.DrawChanges(true, false));
  EXPECT_FALSE(home->IsCovered());
  Draw();
  EXPECT_EQ(At(480, 660), (Rgb{255, 0, 0}));  // the bird where it went meanwhile
}

// A popup over the home screen: a plain colour, at least half opaque, over the whole canvas.
// What is drawn before it is behind it; the popup itself (and what holds its backdrop) is not.
TEST_F(RenderTest, APopupsBackdropPutsWhatIsDrawnBeforeItBehindIt) {
  auto* bird = Add<Image>("Bird", {100, 600, 160, 128}, RED);
  GameObject* popup = canvas_->CreateChild("Popup");
  popup->transform.Stretch();
  auto* backdrop = Add<Image>("Backdrop", {0, 0, 1920, 1080}, {0.04f, 0.04f, 0.04f, 0.78f}, popup);
  auto* box = Add<Image>("Box", {460, 240, 1000, 600}, WHITE, popup);
  // Added to the canvas after the popup and so drawn over it; the backdrop does not count as being
  // in front of it.
  auto* later = Add<Image>("Later", {0, 0, 10, 10}, WHITE);
  Canvas* canvas = canvas_->GetComponent<Canvas>();
  struct Case {
    Color backdrop;
    bool behind;
  };
  // The same colour check runs on both sides of the half-opaque limit: 0.78 puts the bird behind,
  // 0.3 does not.
  for (const Case& c : {Case{{0.04f, 0.04f, 0.04f, 0.78f}, true}, Case{{0, 0, 0, 0.3f}, false}}) {
    SCOPED_TRACE(c.backdrop.a);
    backdrop->color = c.backdrop;
    Frame();
    Draw();
    // The answer is asked for after a frame and a draw with the new colour, not straight after
    // setting it.
    EXPECT_EQ(canvas->IsBehindBackdrop(bird->gameObject()), c.behind);
    EXPECT_FALSE(canvas->IsBehindBackdrop(box->gameObject()));
    EXPECT_FALSE(canvas->IsBehindBackdrop(popup));
    EXPECT_FALSE(canvas->IsBehindBackdrop(backdrop->gameObject()));
    EXPECT_FALSE(canvas->IsBehindBackdrop(later->gameObject()));
  }
  popup->SetActive(false);
  Frame();
  Draw();
  EXPECT_FALSE(canvas->IsBehindBackdrop(bird->gameObject())) << "closed";

  // A dialog on a canvas of its own dims every canvas drawn before it.
  GameObject* dialogs = CreateCanvas(engine_.ActiveScene(), "Dialogs", 10);
  Add<Image>("DialogBackdrop", {0, 0, 1920, 1080}, {0, 0, 0, 0.78f}, dialogs);
  Frame();
  Draw();
  EXPECT_TRUE(canvas->IsBehindBackdrop(bird->gameObject()));
  // Over the popup's backdrop this one was in front, but a whole canvas of order 10 now lies above
  // it.
  EXPECT_TRUE(canvas->IsBehindBackdrop(later->gameObject()));
}

// A video picture hides what is under it, so a new picture is drawn from the video up, and
// what lies over it still blends with the picture, not with what is hidden.
TEST_F(RenderTest, AVideoPictureAPixelOffTheSizeShownIsCopiedPixelForPixel) {
  // The decoder delivers pictures at the size shown, and fitting the rectangle to the
  // picture's shape may round a pixel off it: each column still lands once, none dropped or
  // doubled by a stretch.
  for (int width : {99, 100, 101}) {
    SCOPED_TRACE(width);
    // The box is 100 wide and the pictures are 99, 100 and 101, so two of the three miss it by one
    // pixel.
    auto* video = Add<RawImage>("Video", {100, 100, 100, 50}, WHITE);
    video->texture = std::make_shared<Texture>(width, 50);
    std::vector<uint8_t> px;
    for (int y = 0; y < 50; ++y) {
      // Green is twice the column number, at most 200, so each column can be told from its
      // neighbours.
      for (int x = 0; x < width; ++x) px.insert(px.end(), {0, static_cast<uint8_t>(x * 2), 9, 0});
    }
    video->texture->SetPixels(width, 50, width * 4, PixelFormat::BGRX32, std::move(px));
    Draw();
    // The left edge of the box at half its height, well away from the top and bottom rows.
    Vector2 corner = Canvas::CanvasToScreen({100, 125});
    int left = static_cast<int>(std::lround(corner.x));
    for (int x = 0; x < width; ++x) ASSERT_EQ(Pixel(left + x, static_cast<int>(corner.y)).g, x * 2);
    // Hides this video so that the next width is drawn without it.
    video->gameObject()->SetActive(false);
  }
}

TEST_F(RenderTest, ANewVideoPictureIsDrawnFromTheVideoUp) {
  Add<Image>("Backdrop", {0, 0, 1920, 1080}, RED);
  auto* video = Add<RawImage>("Video", {0, 0, 1920, 1080}, WHITE);
  video->texture = std::make_shared<Texture>(2, 2);
  // Fills the same 2 x 2 texture with a single colour, so the renderer has to notice new pixels in
  // a texture it already knows.
  auto picture = [&](uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 4; ++i) px.insert(px.end(), {b, g, r, 0});
    video->texture->SetPixels(2, 2, 8, PixelFormat::BGRX32, px);
  };
  picture(255, 0, 0);
  // Lies over the top of the video, which puts a blend on top of the area that changes.
  Add<Image>("Band", {0, 900, 1920, 180}, {1, 1, 1, 0.5f});
  Draw();
  UIRenderer& ui = *backend_.UI();
  // Changes the picture after a full draw, so DrawChanges has just the new video frame to deal
  // with.
  picture(0, 255, 0);
  Frame();
  ASSERT_TRUE(ui.DrawChanges(true, false));
  Draw();
  EXPECT_EQ(At(960, 400), (Rgb{0, 255, 0}));
  Rgb band = At(960, 1000);
  // Half white over green gives equal red and blue, about 128 each, and full green. Red showing
  // through from the backdrop would raise the red above the blue.
  EXPECT_EQ(band.r, band.b) << "white over green, no red from under the video";
  EXPECT_GT(band.g, 250);
}
