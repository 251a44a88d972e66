// The more-apps catalogue in the running app: cache or network, what is cached and when the
// version moves, the more-apps button and panel, and what a hostile catalogue cannot do.

#include "engine/ui/raw_image.h"
#include "playback/media_player_ui.h"
#include "promotion/other_apps_promo_ui_manger.h"
#include "promotion/promo_icon_manger.h"
#include "tests/promotion/promo_world.h"

#include <gmock/gmock.h>

namespace {

using ::testing::IsEmpty;

// Runs the whole app against a scripted web and a fake file store, then judges it by the cached
// files, the stored version, the panel's items and the button. Responses are set up before the app
// starts, because Launch steps until the loader reports that it is done. Restart keeps stored
// files and preferences, so a second Launch meets what the earlier run left behind. Tests that
// look at the app midway call world.Launch instead, hold a response or the decoder, and release it
// later.
TEST_F(PromoWorld, FirstStartFetchesCachesEverythingShowsTheButtonAndATapOpensTheStore) {
  SetServerVersion(2);
  const std::string text = ServeApps(3);
  Launch();
  EXPECT_EQ(world.fakes.files.files.at(CatalogueFile()), text);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Cached(Thumb(i))) << i;
    EXPECT_TRUE(Cached(PromoImageUrl(i))) << i;
  }
  // Moves from the default 1 to 2 because the catalogue and all six pictures were stored.
  EXPECT_EQ(LocalVersion(), 2.0f);
  EXPECT_TRUE(ButtonShown());
  ASSERT_EQ(ItemCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(Item(i)->GetComponent<OtherAppsPromoUIManger>()->PromoImage->texture, nullptr);
  }
  MainButton::Instance->MoreAppsButton->GetComponent<Button>()->Press();
  world.Step(1.0);
  EXPECT_TRUE(world.Saw("popup_opened"));
  Item(1)->GetComponent<Button>()->Press();
  EXPECT_TRUE(world.fakes.urlOpener.openedUrls.empty())
      << "a tile opens the store only after the gate";
  ASSERT_TRUE(world.PassGate());
  // Tapping the middle tile would expose links that are shared between tiles or shifted by one.
  EXPECT_THAT(world.fakes.urlOpener.openedUrls, ::testing::ElementsAre(Store(1)));
}

TEST_F(PromoWorld, LaterStartsReadTheCacheOfflineAndAVersionBumpFetchesOnlyTheCatalogue) {
  ServeApps(3);
  Launch();
  // Compared across the restart, so even rewriting a file with identical bytes would show up as an
  // extra write.
  const size_t writes = world.fakes.files.written.size();

  Restart();
  web.SetOnline(false);
  Launch();
  EXPECT_EQ(world.fakes.files.written.size(), writes) << "a cached start writes nothing";
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(ItemCount(), 3u);
  EXPECT_EQ(world.Events("more_apps").back().value("source", ""), "cache");

  Restart();
  web.SetOnline(true);
  SetServerVersion(3);
  // Requests counts over all runs, so the totals before this launch are the base: one more for the
  // catalogue, none for the picture.
  const size_t catalogueFetches = Requests(SongsActivity::Constants::JSON_FILE_LINK);
  const size_t pictureFetches = Requests(PromoImageUrl(0));
  Launch();
  EXPECT_EQ(Requests(SongsActivity::Constants::JSON_FILE_LINK), catalogueFetches + 1);
  EXPECT_EQ(Requests(PromoImageUrl(0)), pictureFetches) << "cached pictures are not fetched again";
  EXPECT_EQ(LocalVersion(), 3.0f);
}

TEST_F(PromoWorld, ACacheThatDoesNotParseIsFetchedAgain) {
  ServeApps(2);
  Launch();
  // The file exists but stops inside a string, so finding it on disk must not be enough to use it.
  world.fakes.files.files[CatalogueFile()] = "{\"AppsData\": [{\"Na";  // torn
  Restart();
  const size_t fetches = Requests(SongsActivity::Constants::JSON_FILE_LINK);
  Launch();
  EXPECT_EQ(Requests(SongsActivity::Constants::JSON_FILE_LINK), fetches + 1);
  // The torn file must be replaced on disk too, or the next start would have to fetch again.
  EXPECT_TRUE(AllAppsData::FromJson(world.fakes.files.files.at(CatalogueFile())));
  EXPECT_EQ(ItemCount(), 2u);
}

// Three starts meet two separate obstacles, first a failed picture and then a failed catalogue
// write. The version stays at 1 through both and becomes 2 only on the third start, where nothing
// fails.
TEST_F(PromoWorld, TheVersionWaitsUntilTheCatalogueAndEveryPictureAreCached) {
  SetServerVersion(2);
  ServeApps(2);
  // Must come after ServeApps, which registers a good response for every picture, this one
  // included.
  web.Fail(Thumb(1), "HTTP 503");
  Launch();
  EXPECT_EQ(LocalVersion(), 1.0f) << "a picture is missing";
  // A missing picture holds back the version, not the tile.
  EXPECT_EQ(ItemCount(), 2u);

  Restart();
  web.Respond(Thumb(1), PngBytes());
  // Only the catalogue's write fails; the missing thumbnail is still stored in this run.
  world.fakes.files.FailWrites("MoreAppData.json");
  Launch();
  EXPECT_TRUE(Cached(Thumb(1)));
  EXPECT_EQ(LocalVersion(), 1.0f) << "the catalogue could not be written";

  Restart();
  world.fakes.files.AllowWrites();
  Launch();
  EXPECT_EQ(LocalVersion(), 2.0f);
}

TEST_F(PromoWorld, ACachedPictureThatDoesNotDecodeIsDeletedAndFetchedAgainNextStart) {
  ServeApps(1);
  Launch();
  // The name and place stay right, so only decoding can reveal that the content is bad.
  world.fakes.files.files[PictureFile(PromoImageUrl(0))] = "garbage";
  Restart();
  const size_t fetches = Requests(PromoImageUrl(0));
  Launch();
  // This start only removes the bad file: the tile is still made, and the request count below has
  // not moved.
  EXPECT_FALSE(Cached(PromoImageUrl(0)));
  EXPECT_EQ(ItemCount(), 1u);
  EXPECT_EQ(Requests(PromoImageUrl(0)), fetches);

  Restart();
  Launch();
  // With the file gone, this start finds an ordinary gap in the cache and makes exactly one
  // request.
  EXPECT_EQ(Requests(PromoImageUrl(0)), fetches + 1);
  EXPECT_TRUE(Cached(PromoImageUrl(0)));
}

TEST_F(PromoWorld, WithCrossPromotionOffNothingIsFetchedOrShown) {
  world.fakes.remoteConfig.Set("disable_ads_ver", true);
  ServeApps(2);
  Launch();
  EXPECT_THAT(web.Requested(),
              ::testing::Not(::testing::Contains(*SongsActivity::Constants::JSON_FILE_LINK)));
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(ItemCount(), 0u);
  // Asking for the button directly must not bring it up either.
  MainButton::Instance->ShowMoreAppsButton();
  EXPECT_FALSE(ButtonShown());
}

TEST_F(PromoWorld, TheButtonIsHiddenUntilLoadedAndWhenNothingLoads) {
  web.Fail(SongsActivity::Constants::JSON_FILE_LINK, "HTTP 404");
  Launch();
  EXPECT_FALSE(ButtonShown());
  MainButton::Instance->ShowMoreAppsButton();  // the player closing
  EXPECT_FALSE(ButtonShown());

  Restart();
  // A different case from the failed fetch above: this load succeeds but yields no items.
  Serve({});
  Launch();
  EXPECT_FALSE(ButtonShown()) << "an empty catalogue shows nothing";
  EXPECT_EQ(ItemCount(), 0u);
}

// Only the last two of the six links survive, so the apps at positions 4 and 5 become items 0 and
// 1.
TEST_F(PromoWorld, ItemsWithLinksOtherThanMarketOrWebAreDropped) {
  std::vector<nlohmann::json> apps;
  const std::vector<std::string> links = {"javascript:alert(1)",   "file:///etc/passwd",
                                          "intent://x#Intent;end", "",
                                          "https://example.org/a", Store(5)};
  for (size_t i = 0; i < links.size(); ++i) {
    nlohmann::json app = App(static_cast<int>(i));
    // App leaves the Apple and Amazon links empty, so the Google link is the only one an item has.
    app["StoreLink"]["Google"] = links[i];
    apps.push_back(app);
  }
  Serve(apps);
  Launch();
  ASSERT_EQ(ItemCount(), 2u);
  MoreAppsPanel::Instance->Open();
  world.Step(1.0);
  Item(0)->GetComponent<Button>()->Press();
  ASSERT_TRUE(world.PassGate());
  Item(1)->GetComponent<Button>()->Press();
  ASSERT_TRUE(world.PassGate());
  EXPECT_THAT(world.fakes.urlOpener.openedUrls,
              ::testing::ElementsAre("https://example.org/a", Store(5)));
}

TEST_F(PromoWorld, HostilePictureLinksNeverWriteOutsideTheCacheNorOverTheCatalogue) {
  // Each link leads to a bad file name in its own way: encoded parent steps, the catalogue's own
  // name, dot names, no name, a path inside the query, a scheme that is not web, and nothing at
  // all.
  const std::vector<std::string> links = {std::string(CDN) + "..%2F..%2Fprefs.json",
                                          std::string(CDN) + "MoreAppData.json",
                                          std::string(CDN) + ".",
                                          std::string(CDN) + "..",
                                          std::string(CDN),
                                          std::string(CDN) + "a.png?x=/../../prefs.json",
                                          "file:///data/prefs.json",
                                          ""};
  std::vector<nlohmann::json> apps;
  for (size_t i = 0; i < links.size(); ++i) {
    nlohmann::json app = App(static_cast<int>(i));
    app["ImageLink"] = links[i];
    app["ThumbnailLink"] = links[i];
    apps.push_back(app);
  }
  const std::string text = Serve(apps);
  // A marker one folder above the cache, where a name with a parent step could land; its content
  // must stay unchanged.
  world.fakes.files.files["/data/prefs.json"] = "{}";
  Launch();
  for (const std::string& path : world.fakes.files.written) {
    // Searching from position 0 only, rfind returns 0 exactly when the path begins with the cache
    // folder.
    EXPECT_EQ(path.rfind("/data/MoreAppsData/", 0), 0u) << path;
  }
  // Serve answers these links with PNG bytes, so using the name MoreAppData.json as it stands
  // would overwrite the catalogue.
  EXPECT_EQ(world.fakes.files.files.at(CatalogueFile()), text);
  EXPECT_EQ(world.fakes.files.files.at("/data/prefs.json"), "{}");
  EXPECT_THAT(web.Requested(), ::testing::Not(::testing::Contains("file:///data/prefs.json")));
  // The store links are all valid, so bad picture links cost no tiles.
  EXPECT_EQ(ItemCount(), links.size());
}

TEST_F(PromoWorld, PicturesTooLargeOrNotPicturesAreRefusedAndNotCached) {
  ServeApps(3);
  // One byte over the limit, to test it at its edge.
  web.Respond(PromoImageUrl(0), std::string(JsonManager::MAX_PICTURE_BYTES + 1, 'x'), 1 << 20);
  // The body is only 40 bytes, so the byte limit cannot catch it. The header claims 100000 by
  // 100000 pixels, about 40 GB at four bytes each.
  web.Respond(PromoImageUrl(1), PngBytes(100000, 100000));
  web.Respond(PromoImageUrl(2), "<html>not found</html>");
  Launch();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Cached(PromoImageUrl(i))) << i;
    EXPECT_EQ(
        Item(static_cast<size_t>(i))->GetComponent<OtherAppsPromoUIManger>()->PromoImage->texture,
        nullptr)
        << i;
    // Refusing an app's large picture must not affect its thumbnail.
    EXPECT_TRUE(Cached(Thumb(i))) << i;
  }
  EXPECT_EQ(LocalVersion(), 1.0f);
  EXPECT_TRUE(ButtonShown());
}

TEST_F(PromoWorld, AThousandAppsLoadWithoutHoldingAFrame) {
  ServeApps(1000);
  // The catalogue brings 2000 pictures, and Launch allows its usual limit of 60 for all of them.
  Launch();
  EXPECT_EQ(ItemCount(), 1000u);
  Restart();
  web.SetOnline(false);
  Launch();
  EXPECT_EQ(ItemCount(), 1000u);
  EXPECT_TRUE(ButtonShown());
}

TEST_F(PromoWorld, ThePlayerOpenWhenLoadingEndsKeepsTheButtonForWhenItCloses) {
  ServeApps(1);
  // With the catalogue held the loader cannot finish, so the test uses world.Launch; the fixture's
  // Launch would wait for the end.
  web.Hold(SongsActivity::Constants::JSON_FILE_LINK);
  world.Launch();
  MainButton::Instance->HideAllButtons();
  // Stands in for the open player: the loader asks the shell whether it is open.
  MediaPlayerUI* player = MediaPlayerUI::Instance;
  ASSERT_NE(player, nullptr);
  // Set before the release, so the loader already finds the player open when it finishes.
  player->isVideoPlayerOpened = true;
  web.Release(SongsActivity::Constants::JSON_FILE_LINK);
  ASSERT_TRUE(world.StepUntil([] { return JsonManager::Instance->IsDone(); }));
  EXPECT_FALSE(ButtonShown());
  player->isVideoPlayerOpened = false;
  MainButton::Instance->ShowMoreAppsButton();
  EXPECT_TRUE(ButtonShown());
}

}  // namespace

namespace {

// Decodes nothing until told: stands in for a loader whose pictures take long to decode.
class HeldImageLoader : public BlankImageLoader {
 public:
  // Carries a finished texture from the start; the flag alone decides when IsReady admits it.
  struct Held : PendingPicture {
    std::shared_ptr<Texture> texture;
    bool released = false;
    bool IsReady() const override { return released; }
    std::shared_ptr<Texture> Take() override { return std::move(texture); }
  };
  // Decodes within the call and gives the picture to the caller, keeping a plain pointer in
  // pending. The caller must keep the picture alive until ReleaseAll has run.
  std::unique_ptr<PendingPicture> LoadBytesLater(std::vector<uint8_t> bytes,
                                                 const std::string& name) override {
    auto held = std::make_unique<Held>();
    held->texture = LoadBytes(bytes.data(), bytes.size(), name);
    pending.push_back(held.get());
    return held;
  }
  // Forgets the pointers after marking them, since their owners may then destroy the pictures.
  // Pictures asked for later are held again until the next call.
  void ReleaseAll() {
    for (Held* held : pending) held->released = true;
    pending.clear();
  }
  std::vector<Held*> pending;
};

}  // namespace

TEST_F(PromoWorld, PicturesLoadSideBySideAndTheButtonShowsOnceTheFirstRowIsReady) {
  ServeApps(8);
  web.Hold(PromoImageUrl(6));
  web.Hold(PromoImageUrl(7));
  world.Launch();
  // Waits for the button, not for IsDone, which cannot come true while two responses are held.
  ASSERT_TRUE(world.StepUntil([this] { return ButtonShown(); }, 10.0));
  EXPECT_FALSE(JsonManager::Instance->IsDone());
  // Both held pictures were asked for at once, and the other rows did not wait for them.
  EXPECT_EQ(Requests(PromoImageUrl(6)), 1u);
  EXPECT_EQ(Requests(PromoImageUrl(7)), 1u);
  EXPECT_EQ(ItemCount(), 8u);
  EXPECT_NE(Item(0)->GetComponent<OtherAppsPromoUIManger>()->PromoImage->texture, nullptr);
  web.Release(PromoImageUrl(6));
  web.Release(PromoImageUrl(7));
  ASSERT_TRUE(world.StepUntil([] { return JsonManager::Instance->IsDone(); }, 10.0));
  EXPECT_NE(Item(7)->GetComponent<OtherAppsPromoUIManger>()->PromoImage->texture, nullptr);
  EXPECT_EQ(LocalVersion(), SongsActivity::Constants::promo_server_version());
}

TEST_F(PromoWorld, PicturesAreDecodedAwayFromTheFrame) {
  HeldImageLoader held;
  Assets::SetImageLoader(&held);
  ServeApps(2);
  world.Launch();
  ASSERT_TRUE(world.StepUntil([&held] { return held.pending.size() >= 2; }, 10.0));
  world.Step(1.0);  // frames go on while the pictures decode
  EXPECT_FALSE(JsonManager::Instance->IsDone());
  EXPECT_FALSE(ButtonShown());
  ASSERT_TRUE(world.StepUntil(
      [&held] {
        // Runs at every check, because pictures may arrive in waves; a single release would leave
        // later ones held and the loader unfinished.
        held.ReleaseAll();
        return JsonManager::Instance->IsDone();
      },
      10.0));
  EXPECT_TRUE(ButtonShown());
  EXPECT_NE(Item(1)->GetComponent<OtherAppsPromoUIManger>()->PromoImage->texture, nullptr);
  // held is local and gone before TearDown runs, so the global pointer has to return to the
  // fixture's loader here.
  Assets::SetImageLoader(&images);
}
