// The catalogue loader against a real HTTP server on loopback, with the desktop web client,
// file service and picture decoder over a temporary data dir.

#include "engine/assets/assets.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/ui/raw_image.h"
#include "foundation/songs_constants.h"
#include "menus/main_button.h"
#include "platform/desktop/curl_web.h"
#include "platform/desktop/desktop_file_service.h"
#include "platform/platform.h"
#include "promotion/catalogue_links.h"
#include "promotion/json_manager.h"
#include "promotion/more_apps_panel.h"
#include "promotion/other_apps_promo_ui_manger.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/test_world.h"
#include "tests/web/loopback_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Each test sets the catalogue body, launches the app against the loopback server, then looks at
// the request counts, the cache folder and the items on the panel. The server's handlers run on
// other threads than the test, so the catalogue string is shared under a mutex and the counters
// are atomic. Restart begins another session over the same data folder, server and counters, which
// is how the tests tell a cached start from one that fetches.
class CatalogueLoopback : public ::testing::Test {
 protected:
  // The picture is read and the routes are set before the server starts, because the handlers use
  // the picture without a lock.
  void SetUp() override {
    picture = ReadText(std::string(RHYMEBOX_SOURCE_DIR) + "/assets/images/promo_abc_fun.png");
    ASSERT_FALSE(picture.empty());
    server.http.Get("/moreapps.json", [this](const httplib::Request&, httplib::Response& res) {
      ++catalogueRequests;
      std::lock_guard<std::mutex> lock(mutex);
      res.set_content(catalogue, "application/json");
    });
    // Any name below /pic/ gets the same bytes, so a test can make up names, even ones with path
    // parts in them, and still count the request.
    server.http.Get(R"(/pic/(.*))", [this](const httplib::Request&, httplib::Response& res) {
      ++pictureRequests;
      res.set_content(picture, "image/png");
    });
    // A valid PNG header over 50 MB of noise.
    server.http.Get("/huge.png", [this](const httplib::Request&, httplib::Response& res) {
      // 33 bytes are the 8-byte PNG signature and the whole 25-byte IHDR chunk, so the header
      // gives a normal width and height and the size of the body is what has to stop this picture.
      std::string body = picture.substr(0, 33);
      body.resize(50u << 20, '\x5a');
      res.set_content(body, "image/png");
    });
    // 2 KB a second.
    server.http.Get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(picture.size(), "image/png",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(500ms);
                                 // Returning false ends the transfer, so a server that is stopping
                                 // does not have to send the rest of the picture first.
                                 if (server.IsStopping()) return false;
                                 // The last piece is cut to what is left, so the read stays inside
                                 // the picture.
                                 size_t n = std::min<size_t>(1000, picture.size() - offset);
                                 return sink.write(picture.data() + offset, n);
                               });
    });
    server.Start();
    world.fakes.host.persistentDataPath = data.path.string();
    Install();
  }
  // The deadline is static, so a value lowered by one test would carry over into the next. The
  // service and loader pointers refer to members of this fixture and have to be cleared before
  // those are destroyed.
  void TearDown() override {
    JsonManager::LoadDeadlineSeconds = 20.0;
    Services().web = nullptr;
    Services().files = nullptr;
    Assets::SetImageLoader(nullptr);
  }
  // Runs in SetUp and again in Restart, so the real services are in place before a launch. The
  // pump polls the web client from the engine's frames.
  void Install() {
    Services().web = &web;
    Services().files = &files;
    Assets::SetImageLoader(&images);
    world.engine().AddPlatformPump([this] { web.Poll(); });
  }

  void SetCatalogue(const std::vector<nlohmann::json>& apps) {
    nlohmann::json root = nlohmann::json::object();
    root["AppsData"] = apps;
    // The handler copies the string under the same lock, so a request gets the old body or the new
    // one, not a mixture.
    std::lock_guard<std::mutex> lock(mutex);
    catalogue = root.dump();
  }
  nlohmann::json App(const std::string& name, const std::string& thumb, const std::string& image) {
    return {{"Name", name},
            {"ThumbnailLink", thumb},
            {"ImageLink", image},
            {"StoreLink", {{"Google", "market://details?id=" + name}}}};
  }

  // Starts the app and waits, in real time, until the catalogue loader has ended.
  bool Launch() {
    SongsActivity::Constants::JSON_FILE_LINK = server.Url("/moreapps.json");
    world.Launch();
    SongsActivity::Constants::JSON_FILE_LINK = server.Url("/moreapps.json");
    // The server answers in real time, so the wait uses the steady clock and not the world's. The
    // 30 s are more than the 20 s that TearDown sets as the load deadline.
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (JsonManager::Instance && JsonManager::Instance->IsDone()) return true;
      world.Frame();
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  // The client goes back online here, so a test that wants an offline start has to call
  // SetOnline(false) after Restart, not before it.
  void Restart() {
    world.Restart();
    web.SetOnline(true);
    Install();
  }

  std::string Cache() const { return (data.path / "MoreAppsData").string(); }
  std::vector<std::string> CachedNames() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(Cache())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(Cache()))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted. A missing folder gives an
    // empty list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The index must be that of an existing item. Null means that the item is there without its
  // picture.
  std::shared_ptr<Texture> ItemTexture(size_t index) const {
    return MoreAppsPanel::Instance->itemParent->GetChild(index)
        ->GetComponent<OtherAppsPromoUIManger>()
        ->PromoImage->texture;
  }

  LoopbackServer server;
  std::mutex mutex;
  std::string catalogue;
  std::string picture;
  std::atomic<int> catalogueRequests{0};
  std::atomic<int> pictureRequests{0};
  TempDir data;
  TestWorld world;
  CurlWeb web;
  DesktopFileService files;
  SdlImageLoader images;
};

TEST_F(CatalogueLoopback, CachesOnTheFirstStartReadsTheCacheOfflineAndFetchesAgainOnABump) {
  SetCatalogue({App("a", server.Url("/pic/a_icon.png"), server.Url("/pic/a.png")),
                App("b", server.Url("/pic/b_icon.png"), server.Url("/pic/b.png"))});
  ASSERT_TRUE(Launch());
  EXPECT_EQ(catalogueRequests, 1);
  // Two apps with a thumbnail and an image each make 4 requests. With the catalogue file that is 5
  // files in the cache.
  EXPECT_EQ(pictureRequests, 4);
  EXPECT_EQ(ReadText(Cache() + "/MoreAppData.json"), catalogue);
  EXPECT_EQ(CachedNames().size(), 5u);
  EXPECT_EQ(ReadText(Cache() + "/" + CatalogueLinks::CacheFileName(server.Url("/pic/a.png"))),
            picture);
  ASSERT_NE(ItemTexture(0), nullptr);
  EXPECT_EQ(ItemTexture(0)->width, 640);

  Restart();
  web.SetOnline(false);
  ASSERT_TRUE(Launch());
  // The counters run on across sessions, so unchanged values of 1 and 4 show that this start made
  // no request.
  EXPECT_EQ(catalogueRequests, 1);
  EXPECT_EQ(pictureRequests, 4);
  ASSERT_NE(ItemTexture(1), nullptr);
  EXPECT_EQ(ItemTexture(1)->height, 360);

  Restart();
  // 2.0 differs from the promo version of the earlier starts, so the catalogue is fetched again.
  // a.png is already cached under its URL and only c_icon.png is new: 4 + 1 = 5 picture requests.
  world.fakes.remoteConfig.Set("promo_version_key", 2.0f);
  SetCatalogue({App("c", server.Url("/pic/c_icon.png"), server.Url("/pic/a.png"))});
  ASSERT_TRUE(Launch());
  EXPECT_EQ(catalogueRequests, 2);
  EXPECT_EQ(pictureRequests, 5) << "only the new thumbnail is fetched";
  EXPECT_EQ(world.fakes.prefs.GetFloat("promo_version", 1.0f), 2.0f);
  EXPECT_EQ(MoreAppsPanel::Instance->itemParent->ChildCount(), 1u);
}

TEST_F(CatalogueLoopback, ASlowPictureIsLeftOutAtTheDeadlineAndTheRestIsShown) {
  // In 3 s the slow route hands out about six pieces of 1000 bytes, too little for the whole
  // picture.
  JsonManager::LoadDeadlineSeconds = 3.0;
  SetCatalogue({App("a", server.Url("/pic/a_icon.png"), server.Url("/pic/a.png")),
                App("b", server.Url("/pic/b_icon.png"), server.Url("/slow.png")),
                App("c", server.Url("/pic/c_icon.png"), server.Url("/pic/c.png"))});
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Launch());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  EXPECT_NE(ItemTexture(0), nullptr);
  EXPECT_EQ(ItemTexture(1), nullptr);
  EXPECT_NE(ItemTexture(2), nullptr);
  EXPECT_TRUE(MainButton::Instance->MoreAppsButton->ActiveInHierarchy());
  // Not everything is cached: the next start tries again.
  EXPECT_EQ(world.fakes.prefs.GetFloat("promo_version", 1.0f), 1.0f);
}

TEST_F(CatalogueLoopback, ATornCacheFallsBackOnline) {
  SetCatalogue({App("a", server.Url("/pic/a_icon.png"), server.Url("/pic/a.png"))});
  ASSERT_TRUE(Launch());
  const std::string good = ReadText(Cache() + "/MoreAppData.json");
  // Half of the JSON cannot be parsed. The promo version is unchanged, so it is the unreadable
  // file that causes the second catalogue request.
  WriteText(Cache() + "/MoreAppData.json", good.substr(0, good.size() / 2));
  Restart();
  ASSERT_TRUE(Launch());
  EXPECT_EQ(catalogueRequests, 2);
  EXPECT_EQ(ReadText(Cache() + "/MoreAppData.json"), good);
  EXPECT_EQ(MoreAppsPanel::Instance->itemParent->ChildCount(), 1u);
}

TEST_F(CatalogueLoopback, AHostileCatalogueIsSurvived) {
  // This file lies one level above the cache folder, where a name with "../" in it would land. It
  // is compared after each case to show that nothing wrote over it.
  WriteText(data / "prefs.json", "{\"session\": 7}");
  nlohmann::json many = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) {
    many.push_back(App("app" + std::to_string(i), server.Url("/pic/same_icon.png"), ""));
  }
  struct Case {
    const char* what;
    std::string body;
    size_t items;
  };
  const std::vector<Case> cases = {
      {"not JSON", "<html><body>502 Bad Gateway</body></html>", 0},
      {"wrong types", R"({"AppsData": [{"Name": 1, "ImageLink": {}, "StoreLink": []}, 5]})", 0},
      {"names that escape",
       nlohmann::json{{"AppsData",
                       {App("x", server.Url("/pic/..%2F..%2Fprefs.json"), server.Url("/pic/.")),
                        App("y", server.Url("/pic/MoreAppData.json"),
                            server.Url("/pic/a.png?name=../../prefs.json")),
                        App("z", server.Url("/pic/..%2f"), server.Url("/huge.png"))}}}
           .dump(),
       3},
      {"a thousand apps", nlohmann::json{{"AppsData", many}}.dump(), 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard<std::mutex> lock(mutex);
      catalogue = c.body;
    }
    // The version is the index of the case plus 2, so the four cases get 2, 3, 4 and 5. Without a
    // new number a case could be served from the cache of the one before.
    world.fakes.remoteConfig.Set("promo_version_key", static_cast<float>(&c - cases.data() + 2));
    ASSERT_TRUE(Launch());
    EXPECT_EQ(MoreAppsPanel::Instance->itemParent->ChildCount(), c.items);
    EXPECT_EQ(ReadText(data / "prefs.json"), "{\"session\": 7}");
    // Directly in the data folder just the two known names may appear. Anything deeper must lie in
    // the cache folder itself and be below the picture limit, which the 50 MB body would break.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path)) {
      std::string name = entry.path().filename().string();
      if (entry.path().parent_path() == data.path) {
        EXPECT_TRUE(name == "prefs.json" || name == "MoreAppsData") << name;
      } else {
        EXPECT_EQ(entry.path().parent_path().string(), Cache());
        EXPECT_LT(entry.file_size(), JsonManager::MAX_PICTURE_BYTES) << name;
      }
    }
    Restart();
  }
}

}  // namespace
