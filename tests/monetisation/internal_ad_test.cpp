/*
 * Covers the in-house ad from its promo records to the store link. A show picks a promo and
 * activates the hidden view; a tap on the picture asks the gate and opens the store only if the
 * gate answers true; a close hides the view and reports the end of the show once. Most tests reach
 * the view through InterstitialAd, the last one uses InternalAdManager directly. The pictures and
 * promos come from the source tree's assets, so the fixture prepares Assets before a view is
 * built.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/assets/blank_image_loader.h"
#include "engine/ui/button.h"
#include "menus/button_animator_handler.h"
#include "monetisation/ad_outlets.h"
#include "monetisation/interestial_service.h"
#include "monetisation/networks/internal_ad_manager.h"
#include "monetisation/networks/internal_interstitial_ad.h"
#include "promotion/promo_records.h"
#include "tests/monetisation/ad_fixture.h"

namespace {

using tsr::ads::InternalAds::InterstitialAd;

class InternalAdTest : public AdTest {
 protected:
  // The root has to be set before the manifest is loaded, since the manifest's path is made from
  // it.
  InternalAdTest() {
    Assets::Clear();
    Assets::SetRoot(std::string(RHYMEBOX_SOURCE_DIR) + "/assets");
    Assets::LoadManifest(Assets::Root() + "/assets.json");
    Assets::SetImageLoader(&loader);
  }
  // Assets is static and holds a pointer to the loader member, which dies right after this body.
  // The pointer is therefore dropped here, and the root is put back for later tests.
  ~InternalAdTest() override {
    Assets::Clear();
    Assets::SetImageLoader(nullptr);
    Assets::SetRoot("assets");
  }

  BlankImageLoader loader;
};

// The gate as a test answers it: every opening is counted and answered with `completed`.
class TestGate : public ButtonAnimatorHandler {
 public:
  explicit TestGate(bool completed) : completed(completed) {}
  // Answers inside the call, so a test can check the effect of a press on the very next line. An
  // empty `done` is still counted.
  void OpenButtonHandler(std::function<void(bool)> done) override {
    ++opened;
    if (done) done(completed);
  }
  bool completed;
  int opened = 0;
};

// The running app's gate, for as long as the test runs.
TestGate& AnsweredGate(TestWorld& world, bool completed) {
  // The scene owns the gate, so the reference is good only while that object lives.
  return *world.engine()
              .AddToActiveScene(GameObject::Create("Gate"))
              ->AddComponent<TestGate>(completed);
}

TEST(PromoRecordsTest, ReadsFieldsByExactNameAndSkipsWhatItCannotUse) {
  auto datas = PromoJsonDatas::FromJson(R"({"promoJsonDatas": [
      {"marketUrlPath": "com.a", "panelSpritePath": "promo.a", "extra": 1},
      {"MarketUrlPath": "com.b"}, 7, {"marketUrlPath": 5}]})");
  ASSERT_TRUE(datas);
  // Of four entries three remain: the 7 is not an object and is dropped. An entry with a misspelt
  // key or a number in place of text stays, with that field empty.
  ASSERT_EQ(datas->promoJsonDatas.size(), 3u);
  EXPECT_EQ(datas->promoJsonDatas[0].marketUrlPath, "com.a");
  EXPECT_EQ(datas->promoJsonDatas[0].panelSpritePath, "promo.a");
  EXPECT_EQ(datas->promoJsonDatas[1].marketUrlPath, "");
  EXPECT_EQ(datas->promoJsonDatas[2].marketUrlPath, "");
  // A top level that is not an object, or text that does not parse, gives no result at all, while
  // "{}" gives a valid result without records.
  EXPECT_FALSE(PromoJsonDatas::FromJson("[1]"));
  EXPECT_FALSE(PromoJsonDatas::FromJson("{broken"));
  EXPECT_TRUE(PromoJsonDatas::FromJson("{}")->promoJsonDatas.empty());
}

TEST_F(InternalAdTest, TheBuiltInViewWaitsHiddenWithThreePromosOfStoreIdsAndPictures) {
  InterstitialAd ad({});
  InternalAd* view = ad.View();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->gameObject()->ActiveSelf());
  EXPECT_TRUE(view->gameObject()->dontDestroyOnLoad);
  EXPECT_EQ(InternalAd::Instance, view);
  ASSERT_EQ(view->promos.size(), 3u);
  for (const PromoInfo& promo : view->promos) {
    // Finding "com." at position 0 means that the id starts with it.
    EXPECT_EQ(promo.marketId.rfind("com.", 0), 0u) << promo.marketId;
    ASSERT_EQ(promo.images.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(Assets::PathOf(promo.images[0]))) << promo.images[0];
  }
  // Ready as soon as it is built: there is no network load to wait for.
  EXPECT_TRUE(ad.IsAdReady());
}

TEST_F(InternalAdTest, EachShowEndsOnceAtItsCloseAndATapOpensTheStoreThroughTheGate) {
  TestGate& gate = AnsweredGate(world, true);
  int completions = 0;
  InterstitialAd ad([&] { ++completions; });
  InternalAd* view = ad.View();
  for (int show = 1; show <= 3; ++show) {
    ad.ShowAd();
    ASSERT_TRUE(view->gameObject()->ActiveSelf());
    // Stops the test on a negative index, which the cast to size_t below would turn into a huge
    // one.
    ASSERT_GE(view->currentElement, 0);
    const PromoInfo& promo = view->promos[static_cast<size_t>(view->currentElement)];
    EXPECT_EQ(view->whiteImage->sprite.name, promo.images[0]);
    world.Find("InternalAd/Picture")->GetComponent<Button>()->Press();
    EXPECT_EQ(gate.opened, show);
    EXPECT_EQ(world.fakes.urlOpener.openedUrls.back(), "market://details?id=" + promo.marketId);
    EXPECT_TRUE(view->gameObject()->ActiveSelf());
    // The tap leaves the ad open, so only the earlier shows have been completed: 0 in the first
    // round, 1 in the second.
    EXPECT_EQ(completions, show - 1);
    world.Find("InternalAd/Close")->GetComponent<Button>()->Press();
    // A second close of the same show; completions must still rise by just one per round.
    view->OnClose();
    EXPECT_EQ(completions, show);
    EXPECT_FALSE(view->gameObject()->ActiveSelf());
  }
}

TEST_F(InternalAdTest, ATapOnThePictureWithTheGateClosedOpensNothing) {
  TestGate& gate = AnsweredGate(world, false);
  InterstitialAd ad({});
  ad.ShowAd();
  world.Find("InternalAd/Picture")->GetComponent<Button>()->Press();
  EXPECT_EQ(gate.opened, 1);
  // The tap reached the gate, but the false answer stops it before the link is opened, and the ad
  // stays up.
  EXPECT_TRUE(world.fakes.urlOpener.openedUrls.empty());
  EXPECT_TRUE(ad.View()->gameObject()->ActiveSelf());
  ad.View()->OnClose();
}

TEST_F(InternalAdTest, ADestroyedViewIsRebuiltAtTheNextShow) {
  int completions = 0;
  InterstitialAd ad([&] { ++completions; });
  Destroy(ad.View()->gameObject());
  // The frame lets the destruction take effect, after which the adapter reports null instead of a
  // stale pointer.
  world.Frame();
  EXPECT_EQ(ad.View(), nullptr);
  ad.ShowAd();
  ASSERT_NE(ad.View(), nullptr);
  EXPECT_TRUE(ad.View()->gameObject()->ActiveSelf());
  ad.View()->OnClose();
  // The rebuilt view is wired to the same completion callback as the one it replaces.
  EXPECT_EQ(completions, 1);
}

TEST_F(InternalAdTest, StoreLinksGoThroughTheStoreHelperOnceItIsPluggedIn) {
  AnsweredGate(world, true);
  std::vector<std::string> opened;
  // Once this outlet is set, it receives the store id and the promotion type in place of a
  // ready-made link going to the URL opener.
  tsr::ads::AdOutlets::openMarketUrl = [&](const std::string& id, PromotionType type) {
    opened.push_back(id + "|" + ToString(type));
  };
  InternalAdManager* manager = world.engine()
                                   .AddToActiveScene(GameObject::Create("Promo"))
                                   ->AddComponent<InternalAdManager>();
  // Show picks from promoData, so the records have to be loaded first.
  manager->LoadData();
  ASSERT_EQ(manager->promoData.size(), 3u);
  manager->Show();
  manager->OnClick();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            manager->promoData[static_cast<size_t>(manager->currentElement)].marketUrl + "|Promo");
  EXPECT_TRUE(world.fakes.urlOpener.openedUrls.empty());
}

}  // namespace
