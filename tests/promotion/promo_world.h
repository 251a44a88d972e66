/*
 * Provides the fixture that runs the app on fakes and reads the results back. Serve registers a
 * catalogue and its pictures, Launch runs the app until the loader ends, and the query helpers
 * look into the fake files, the preferences, the request list and the live panel. SetUp connects
 * the web and the image loader, so it must run before a launch. Cache lookups build file names
 * with CatalogueLinks, the app's own code, so they follow its naming.
 */
#pragma once
// The whole app on fakes with a scriptable catalogue on the fake CDN: apps named app0, app1...
// with PNG pictures (blank, of the size in their header) and market links.

#include "engine/assets/assets.h"
#include "engine/assets/blank_image_loader.h"
#include "engine/ui/button.h"
#include "foundation/songs_constants.h"
#include "menus/main_button.h"
#include "platform/fake/fake_web.h"
#include "platform/platform.h"
#include "promotion/catalogue_links.h"
#include "promotion/json_manager.h"
#include "promotion/more_apps_panel.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Builds 40 bytes: the PNG signature, the start of an IHDR chunk, width and height with the
// highest byte first, and 16 zero bytes. A width of 64 becomes 0, 0, 0, 64. There is no pixel
// data, so it suits only a loader that needs no more than the header.
inline std::string PngBytes(uint32_t width = 64, uint32_t height = 64) {
  std::string b = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n',
                   0,      0,   0,   13,  'I',  'H',  'D',    'R'};
  for (uint32_t v : {width, height}) {
    for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<char>((v >> shift) & 0xff));
  }
  return b + std::string(16, '\0');
}

class PromoWorld : public ::testing::Test {
 protected:
  static constexpr const char* DATA = "/data";
  static constexpr const char* CDN = "https://cdn.rhymebox.example/tz/rhymes/android/hindi/";

  void SetUp() override {
    world.fakes.host.persistentDataPath = DATA;
    Services().web = &web;
    // Ties the fake web to the engine's frames, so responses arrive while the test steps the app.
    world.engine().AddPlatformPump([this] { web.Poll(); });
    Assets::SetImageLoader(&images);
  }
  // Both objects are members of the fixture, so the global pointers are cleared before they are
  // destroyed.
  void TearDown() override {
    Services().web = nullptr;
    Assets::SetImageLoader(nullptr);
  }

  static std::string Thumb(int i) {
    return std::string(CDN) + "moreapps/t" + std::to_string(i) + ".png";
  }
  static std::string PromoImageUrl(int i) {
    return std::string(CDN) + "moreapps/p" + std::to_string(i) + ".png";
  }
  static std::string Store(int i) { return "market://details?id=app" + std::to_string(i); }

  static nlohmann::json App(int i) {
    return {{"Name", "app" + std::to_string(i)},
            {"ThumbnailLink", Thumb(i)},
            {"ImageLink", PromoImageUrl(i)},
            {"StoreLink", {{"Google", Store(i)}, {"Apple", ""}, {"Amazon", ""}}}};
  }
  // Serves a catalogue of `apps` with every picture.
  std::string Serve(std::vector<nlohmann::json> apps) {
    nlohmann::json catalogue = {{"AppsData", apps}};
    std::string text = catalogue.dump();
    web.Respond(SongsActivity::Constants::JSON_FILE_LINK, text);
    for (const auto& app : apps) {
      for (const char* key : {"ThumbnailLink", "ImageLink"}) {
        // Missing or non-string links are skipped, so a test may serve malformed entries.
        if (app.contains(key) && app[key].is_string())
          web.Respond(app[key].get<std::string>(), PngBytes());
      }
    }
    // The exact text served, for comparing with the cached file byte by byte.
    return text;
  }
  std::string ServeApps(int count) {
    std::vector<nlohmann::json> apps;
    for (int i = 0; i < count; ++i) apps.push_back(App(i));
    return Serve(apps);
  }

  // Starts the app and runs until the catalogue loader has ended.
  void Launch() {
    world.Launch();
    ASSERT_TRUE(world.StepUntil(
        [] { return JsonManager::Instance && JsonManager::Instance->IsDone(); }, 60.0));
  }
  // A new process over the same stored data and the same CDN.
  void Restart() {
    world.Restart();
    // The pump added in SetUp does not carry over to the restarted engine; without a new one no
    // response would arrive.
    world.engine().AddPlatformPump([this] { web.Poll(); });
  }
  void SetServerVersion(float version) {
    world.fakes.remoteConfig.Set("promo_version_key", version);
  }

  static std::string CachePath(const std::string& name) {
    return std::string(DATA) + "/MoreAppsData/" + name;
  }
  static std::string CatalogueFile() { return CachePath("MoreAppData.json"); }
  static std::string PictureFile(const std::string& url) {
    return CachePath(CatalogueLinks::CacheFileName(url));
  }
  // Tells only that the file exists, not that its content is a picture.
  bool Cached(const std::string& url) const {
    return world.fakes.files.files.count(PictureFile(url)) > 0;
  }
  // A version that was never stored reads as 1.
  float LocalVersion() const { return world.fakes.prefs.GetFloat("promo_version", 1.0f); }

  // Gives 0 while there is no panel, so it can be asked at any time; Item has no such check and
  // needs a valid index.
  size_t ItemCount() const {
    return MoreAppsPanel::Instance && MoreAppsPanel::Instance->itemParent
               ? MoreAppsPanel::Instance->itemParent->ChildCount()
               : 0;
  }
  GameObject* Item(size_t index) const {
    return MoreAppsPanel::Instance->itemParent->GetChild(index);
  }
  // Looks at the whole hierarchy, so a hidden parent also counts as not shown.
  bool ButtonShown() const {
    return MainButton::Instance && MainButton::Instance->MoreAppsButton->ActiveInHierarchy();
  }
  size_t Requests(const std::string& url) const {
    size_t n = 0;
    for (const auto& requested : web.Requested()) n += requested == url;
    return n;
  }

  TestWorld world;
  FakeWeb web;
  BlankImageLoader images;
};
