// The promo views: the round promo's rotation, pictures and gate, the cycling more-apps icon,
// the promo popup, the promo store and the market toggle.

#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "menus/button_animator_handler.h"
#include "promotion/more_apps_market_toggler.h"
#include "promotion/promo_asset.h"
#include "promotion/promo_handler.h"
#include "promotion/promo_icon_manger.h"
#include "promotion/round_promo_panel.h"
#include "promotion/round_promo_sparkle.h"
#include "tests/promotion/promo_world.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds promo components by hand inside a running app, steps time forward and checks the sprites,
// textures, opened links and events that result. Each call to Picture makes a new texture, so
// comparing sprites tells which picture is on show. The fixture launches the app with a single
// catalogue entry first, which gives the tests the shared panel, popup and gate. Timed changes are
// sampled halfway between two of them, and links are checked both before and after the gate.
Sprite Picture() {
  return Sprite::Whole(std::make_shared<Texture>(8, 8));
}

class PromoPanels : public PromoWorld {
 protected:
  // The base SetUp has to run first: it installs the fake web and the image loader that Launch
  // needs.
  void SetUp() override {
    PromoWorld::SetUp();
    ServeApps(1);
    Launch();
  }

  // A round promo of its own with `count` apps "id0", "id1"... and `splashes` pictures each.
  RoundPromoPanel* BuildRoundPromo(size_t count, size_t splashes = 1) {
    GameObject* root = world.engine().AddToActiveScene(GameObject::Create("TestRoundPromo"));
    GameObject* icon = root->CreateChild("Icon");
    GameObject* sparkleObject = icon->CreateChild("Sparkle");
    auto* sparkle = sparkleObject->AddComponent<RoundPromoSparkle>();
    sparkle->image = sparkleObject->AddComponent<Image>();
    auto* panel = root->AddComponent<RoundPromoPanel>();
    panel->roundPromoImage = icon->AddComponent<Image>();
    panel->mainImage = root->CreateChild("Main")->AddComponent<Image>();
    for (size_t i = 0; i < count; ++i) {
      RoundPromoInfo info;
      info.marketId = "id" + std::to_string(i);
      info.iconSprite = Picture();
      for (size_t s = 0; s < splashes; ++s) info.splashImage.push_back(Picture());
      panel->allPromoData.push_back(info);
    }
    // Images and app data are filled in before this frame, so the panel's first frame already
    // finds them complete.
    world.Frame();
    return panel;
  }
  // Identifies the app by its icon sprite. SIZE_MAX means that no app matches, so an unknown
  // picture cannot pass for a valid index.
  size_t IconIndex(RoundPromoPanel* panel) const {
    for (size_t i = 0; i < panel->allPromoData.size(); ++i) {
      if (panel->roundPromoImage->sprite == panel->allPromoData[i].iconSprite) return i;
    }
    return SIZE_MAX;
  }
  // Lets the gate appear, then puts the pointer down and never lifts it, so the 2.2 s step counts
  // as one long press.
  void CompleteGate() {
    world.Step(0.6);
    auto* hold = world.Find("HoldButton")->GetComponent<ButtonAnimator>();
    hold->OnPointerDown({});
    world.Step(2.2);
  }
};

TEST_F(PromoPanels, TheRoundPromoShowsEachAppInTurnEveryFiveSeconds) {
  RoundPromoPanel* panel = BuildRoundPromo(3);
  world.Step(2.5);  // sampled between two changes
  std::vector<size_t> shown = {IconIndex(panel)};
  for (int i = 0; i < 3; ++i) {
    world.Step(5.0);
    shown.push_back(IconIndex(panel));
  }
  // The samples fall at 2.5, 7.5, 12.5 and 17.5 s, half a period away from each change. With three
  // apps the fourth sample is back at the first.
  EXPECT_THAT(shown, ElementsAre(0u, 1u, 2u, 0u));
  EXPECT_TRUE(panel->sparkleGO->image->enabled());
}

TEST_F(PromoPanels, ScrollingShowsTheNextSplashAndWrapsAround) {
  RoundPromoPanel* one = BuildRoundPromo(1, 1);
  one->nextPicture = one->gameObject()->CreateChild("Next");
  one->ShowPromo();
  EXPECT_FALSE(one->nextPicture->ActiveSelf()) << "a next control with nothing after it";
  Sprite only = one->mainImage->sprite;
  // With a single splash the next one is the same picture, so scrolling changes nothing.
  one->ScrollPromo();
  EXPECT_EQ(one->mainImage->sprite, only);

  RoundPromoPanel* three = BuildRoundPromo(1, 3);
  three->nextPicture = three->gameObject()->CreateChild("Next");
  three->ShowPromo();
  EXPECT_TRUE(three->nextPicture->ActiveSelf());
  const std::vector<Sprite>& splashes = three->allPromoData[0].splashImage;
  // Starts from a known picture, so the two scrolls must go from 1 to 2 and then wrap from 2 to 0.
  three->mainImage->sprite = splashes[1];
  three->ScrollPromo();
  EXPECT_EQ(three->mainImage->sprite, splashes[2]);
  three->ScrollPromo();
  EXPECT_EQ(three->mainImage->sprite, splashes[0]);
  // This picture is not in the app's list and so has no successor; scrolling must leave it alone.
  three->mainImage->sprite = Picture();
  Sprite other = three->mainImage->sprite;
  three->ScrollPromo();
  EXPECT_EQ(three->mainImage->sprite, other);
}

TEST_F(PromoPanels, TheRoundPromoOpensTheStoreOnlyAfterACompletedGate) {
  RoundPromoPanel* panel = BuildRoundPromo(2);
  // At 7.5 s the second app is halfway through its turn from 5 to 10 s, so ShowPromo must take
  // id1.
  world.Step(7.5);  // the second app is shown
  panel->ShowPromo();
  EXPECT_EQ(panel->url, "id1");
  world.fakes.urlOpener.openedUrls.clear();
  world.ClearEvents();

  panel->OnClickHandle();
  world.Step(0.6);
  // Closing the gate without the long press must neither open a link nor log an event.
  ButtonAnimatorHandler::Instance->Close(false);
  world.Step(1.0);
  EXPECT_THAT(world.fakes.urlOpener.openedUrls, IsEmpty());
  EXPECT_FALSE(world.Saw("analytics_event"));

  panel->OnClickHandle();
  CompleteGate();
  EXPECT_THAT(world.fakes.urlOpener.openedUrls, ElementsAre("market://details?id=id1"));
  std::vector<std::string> names;
  for (const auto& e : world.Events("analytics_event")) names.push_back(e.value("name", ""));
  // Exactly one event is expected, so the abandoned first attempt must not be logged late.
  EXPECT_THAT(names, ElementsAre("GoingToMarket Promo"));
}

TEST_F(PromoPanels, EmptyListsShowNothingAndNeverCrash) {
  RoundPromoPanel* panel = BuildRoundPromo(0);
  // Longer than one five-second period, so the timed change also comes due with an empty list.
  world.Step(6.0);
  panel->ShowPromo();
  panel->ScrollPromo();
  panel->ChangeThePromoData();
  EXPECT_FALSE(panel->chosenPromo);
  // The icon's parent is the root of this promo, so the whole promo is hidden, not just its
  // picture.
  EXPECT_FALSE(panel->roundPromoImage->gameObject()->Parent()->ActiveSelf());

  // An app without splash pictures must still supply its store id.
  RoundPromoPanel* noSplash = BuildRoundPromo(1, 0);
  noSplash->ShowPromo();
  noSplash->ScrollPromo();
  EXPECT_EQ(noSplash->url, "id0");

  auto* asset =
      world.engine().AddToActiveScene(GameObject::Create("Promos"))->AddComponent<PromoAsset>();
  EXPECT_EQ(asset->GetPromo(), nullptr);
  // With a single entry the result is certain, however GetPromo chooses.
  asset->promoInfo.push_back({"only", {"promo.abc_fun"}});
  ASSERT_NE(asset->GetPromo(), nullptr);
  EXPECT_EQ(asset->GetPromo()->marketId, "only");
}

TEST_F(PromoPanels, TheIconCyclesThumbnailsEveryTwoSecondsWithTheDefaultForAMissingOne) {
  GameObject* object = world.engine().AddToActiveScene(GameObject::Create("Icon"));
  auto* icon = object->AddComponent<PromoIconManger>();
  icon->Thumbnail = object->CreateChild("Thumb")->AddComponent<RawImage>();
  icon->DefaultIcon = std::make_shared<Texture>(4, 4);
  auto first = std::make_shared<Texture>(4, 4);
  icon->Thumbnail->texture = first;
  // An empty list must not replace the picture already showing, not even with the default icon.
  icon->StartShowingThumbnail({});
  world.Step(3.0);
  EXPECT_EQ(icon->Thumbnail->texture, first) << "an empty list keeps the picture";

  icon->StartShowingThumbnail({first, nullptr});
  world.Step(1.0);  // sampled between two changes
  std::vector<std::shared_ptr<Texture>> shown;
  for (int i = 0; i < 4; ++i) {
    shown.push_back(icon->Thumbnail->texture);
    world.Step(2.0);
  }
  // Samples fall at 1, 3, 5 and 7 s, between the two-second changes. The null entry keeps its turn
  // and shows the default icon instead of being skipped.
  EXPECT_THAT(shown, ElementsAre(first, icon->DefaultIcon, first, icon->DefaultIcon));
}

TEST_F(PromoPanels, ThePromoPopupOpensItsStoreAndTheTogglerKeepsTheTargetMarket) {
  ASSERT_NE(PromoHandler::Instance, nullptr);
  // Only the package id is set here; the handler has to turn it into the full market link checked
  // below.
  PromoHandler::Instance->url = "com.rhymebox.abcfun";
  world.fakes.urlOpener.openedUrls.clear();
  PromoHandler::Instance->OnClickHandle();
  EXPECT_TRUE(world.fakes.urlOpener.openedUrls.empty());
  ASSERT_TRUE(world.PassGate());
  EXPECT_THAT(world.fakes.urlOpener.openedUrls,
              ElementsAre("market://details?id=com.rhymebox.abcfun"));

  GameObject* root = world.engine().AddToActiveScene(GameObject::Create("Stores"));
  auto* toggler = root->AddComponent<MoreAppsMarketToggler>();
  toggler->GoogleApps = root->CreateChild("Google");
  toggler->AmazonApps = root->CreateChild("Amazon");
  world.Frame();
  EXPECT_TRUE(toggler->GoogleApps->ActiveSelf());
  EXPECT_FALSE(toggler->AmazonApps->ActiveSelf());
}

TEST_F(PromoPanels, TheMoreAppsPanelSpeaksWhenOpenedAndStopsWhenClosed) {
  MoreAppsPanel::Instance->Open();
  world.Step(1.0);
  // Stops the test when there is no prompt, because calling back on an empty list is undefined.
  ASSERT_FALSE(world.Events("voice_prompt").empty());
  EXPECT_EQ(world.Events("voice_prompt").back().value("prompt", ""), "moreCoolApps");
  MoreAppsPanel::Instance->Close(false);
  world.Step(1.0);
  EXPECT_TRUE(world.Saw("popup_closed"));
}

}  // namespace
