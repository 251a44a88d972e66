#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/run/screenshots.h"
#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/ui/image.h"
#include "promo/promo_handler.h"
#include "scenes/scenes.h"
#include "tests/support/test_world.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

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

}  // namespace
