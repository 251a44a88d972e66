// The app's screens drawn headless with the real pictures and read back: start-up, home,
// a promo popup, and the week at a glance's bars.

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/run/screenshots.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/watch_limit.h"
#include "parents/week_chart.h"
#include "parents/week_popup.h"
#include "promotion/promo_handler.h"
#include "scenes/scenes.h"
#include "tests/player/local_zone.h"
#include "tests/support/test_world.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace {

struct FrameStats {
  int width = 0;
  int height = 0;
  double litShare = 0.0;  // share of sampled pixels that are not black
  size_t colours = 0;     // distinct colours among the samples
};

// Reads a screenshot back and samples it on a 64 x 36 grid.
FrameStats Inspect(const std::string& path) {
  FrameStats stats;
  SDL_Surface* png = IMG_Load(path.c_str());
  if (!png) return stats;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  stats.width = argb->w;
  stats.height = argb->h;
  std::set<Uint32> colours;
  int lit = 0;
  int samples = 0;
  for (int gy = 0; gy < 36; ++gy) {
    for (int gx = 0; gx < 64; ++gx) {
      int x = (gx * 2 + 1) * argb->w / 128;
      int y = (gy * 2 + 1) * argb->h / 72;
      Uint32 v = static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xFFFFFF;
      colours.insert(v);
      lit += v != 0;
      ++samples;
    }
  }
  stats.litShare = static_cast<double>(lit) / samples;
  stats.colours = colours.size();
  SDL_FreeSurface(argb);
  SDL_FreeSurface(png);
  return stats;
}

// A screenshot read back, with its colours at points in canvas units (origin bottom left).
struct Picture {
  explicit Picture(const std::string& path) {
    if (SDL_Surface* png = IMG_Load(path.c_str())) {
      surface = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(png);
    }
  }
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
  Color At(float x, float y) const {
    int px = static_cast<int>(x * surface->w / 1920.0f);
    int py = surface->h - 1 - static_cast<int>(y * surface->h / 1080.0f);
    Uint32 v = static_cast<Uint32*>(surface->pixels)[py * surface->pitch / 4 + px];
    return {((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1.0f};
  }
  SDL_Surface* surface = nullptr;
};

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.12f;
}

// The app's own start-up and home screens, drawn headless with the real pictures.
class SceneScreenshotTest : public ::testing::Test {
 protected:
  SceneScreenshotTest() {
    std::string assets = std::string(RHYMEBOX_SOURCE_DIR) + "/assets";
    Assets::Clear();
    Assets::SetRoot(assets);
    Assets::LoadManifest(assets + "/assets.json");
    Assets::SetImageLoader(&images_);
    world_ = std::make_unique<TestWorld>();
    backend_ = std::make_unique<SdlBackend>(SdlBackend::Options{.headless = true});
    world_->engine().SetBackend(backend_.get());
  }
  ~SceneScreenshotTest() override {
    world_->engine().SetBackend(nullptr);
    backend_.reset();
    world_.reset();
    Assets::SetImageLoader(nullptr);
    Assets::Clear();
    Assets::SetRoot("assets");
  }
  FrameStats Shot(const std::string& name) {
    auto path = (std::filesystem::temp_directory_path() / ("rhymebox-" + name + ".png")).string();
    std::string error;
    EXPECT_TRUE(Screenshots::Take(path, error)) << error;
    FrameStats stats = Inspect(path);
    std::filesystem::remove(path);
    return stats;
  }

  SdlImageLoader images_;
  std::unique_ptr<TestWorld> world_;
  std::unique_ptr<SdlBackend> backend_;
};

TEST_F(SceneScreenshotTest, StartUpAndHomeScreensFillTheFrameWithPictures) {
  SceneManager::LoadScene(STARTUP_SCENE);
  world_->Frame();
  ASSERT_EQ(SceneManager::GetActiveScene().name, STARTUP_SCENE);
  FrameStats startup = Shot("startup");
  EXPECT_EQ(startup.width, 1920);
  EXPECT_EQ(startup.height, 1080);
  EXPECT_GT(startup.litShare, 0.9);
  EXPECT_GT(startup.colours, 20u);

  world_->Launch();
  ASSERT_EQ(SceneManager::GetActiveScene().name, "MainScene");
  FrameStats home = Shot("main");
  EXPECT_GT(home.litShare, 0.9);
  EXPECT_GT(home.colours, 100u);
}

TEST_F(SceneScreenshotTest, ThePromoPopupShowsABuiltInPromoOverTheHomeScreen) {
  world_->Launch();
  ASSERT_NE(PromoHandler::Instance, nullptr);
  ASSERT_TRUE(PromoHandler::Instance->image->sprite.IsValid());
  EXPECT_FALSE(PromoHandler::Instance->url.empty());
  PromoHandler::Instance->Open();
  world_->Step(1.0);
  std::string path = std::string(RHYMEBOX_BINARY_DIR) + "/promo-popup.png";
  std::string error;
  ASSERT_TRUE(Screenshots::Take(path, error)) << error;
  FrameStats popup = Inspect(path);
  EXPECT_GT(popup.litShare, 0.9);
  EXPECT_GT(popup.colours, 100u);
}

TEST_F(SceneScreenshotTest, TheWeekChartsBarsStandAtTheirMinutesWithTodayApartAndTheLimitLine) {
  LocalZone utc("UTC0");
  // Minutes, oldest first: a day without use, a day over the limit of 30, today last.
  const std::array<int, 7> minutes = {30, 0, 45, 10, 0, 20, 25};
  Prefs& prefs = world_->fakes.prefs;
  prefs.SetInt(WatchLimit::DAY_KEY, WatchLimit::LocalDay(world_->WallClock()));
  prefs.SetFloat(WatchLimit::WATCHED_KEY, minutes[6] * 60.0f);
  for (int ago = 1; ago < 7; ++ago) {
    prefs.SetFloat(WatchLimit::DAYS_AGO_KEY_PREFIX + std::to_string(ago), minutes[6 - ago] * 60.0f);
  }
  prefs.SetInt(WatchLimit::LIMIT_KEY, 30);
  world_->Launch();
  ASSERT_NE(WeekPopup::Instance, nullptr);
  WeekPopup::Instance->Open();
  world_->Step(1.0);
  std::string path = std::string(RHYMEBOX_BINARY_DIR) + "/week-chart.png";
  std::string error;
  ASSERT_TRUE(Screenshots::Take(path, error)) << error;
  Picture picture(path);
  ASSERT_TRUE(picture.surface);
  auto At = [&](float x, float y) { return picture.At(x, y); };

  WeekChart& chart = *WeekPopup::Instance->chart;
  // The chart's area: 1160 x 460 canvas units, centred 50 left of and 20 below the middle of
  // the screen; the bars stand on its bottom edge and the scale tops at 45 minutes.
  const float left = 960.0f - 50.0f - 580.0f;
  const float foot = 540.0f - 20.0f - 230.0f;
  const float column = 1160.0f / 7.0f;
  auto top = [&](int minute) { return foot + minute / 45.0f * chart.plotHeight; };
  for (int i = 0; i < 7; ++i) {
    float x = left + (i + 0.5f) * column;
    Color expected = i == 6 ? chart.todayColor : chart.barColor;
    if (minutes[i] == 0) {
      EXPECT_FALSE(Near(At(x, foot + 10.0f), expected)) << "a bar on day " << i;
      continue;
    }
    EXPECT_TRUE(Near(At(x, top(minutes[i]) - 8.0f), expected)) << "the top of bar " << i;
    EXPECT_FALSE(Near(At(x, top(minutes[i]) + 8.0f), expected)) << "above bar " << i;
    EXPECT_TRUE(Near(At(x, foot + 8.0f), expected)) << "the foot of bar " << i;
  }
  // The limit's line runs between the bars at 30 of 45 minutes.
  const Color limit{0.85f, 0.15f, 0.25f, 1.0f};
  EXPECT_TRUE(Near(At(left + column, top(30)), limit));
  EXPECT_FALSE(Near(At(left + column, top(30) + 12.0f), limit));
  EXPECT_EQ(chart.days[6].name->text, "Today");
  EXPECT_EQ(chart.days[5].name->text, "Tue");  // the world's today is Wednesday
  EXPECT_EQ(chart.days[2].minutes->text, "45 min");
}

}  // namespace
