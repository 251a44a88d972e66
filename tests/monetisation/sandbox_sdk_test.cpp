/*
 * Runs the desktop sandbox versions of the ad SDKs, which load on a timer, draw their ads as game
 * objects and report through callbacks. The SDK objects are built on a `SandboxAdContext`, and
 * answers that are due come out when it is pumped. The fixture hooks that pump into the engine, so
 * moving the world forward is what delivers loads. Tests therefore load, step past the delay,
 * show, and then look for the ad's objects by path.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "platform/desktop/sandbox_ad_context.h"
#include "platform/desktop/sandbox_kidoz.h"
#include "platform/desktop/sandbox_mobile_ads.h"
#include "platform/desktop/sandbox_superawesome.h"
#include "tests/monetisation/ad_fixture.h"

namespace {

class SandboxSdkTest : public AdTest {
 protected:
  // A fill of 1.0 makes online loads succeed, and a delay of 1.0 is why tests step 1.1 seconds
  // before expecting an ad. A test that needs other odds overrides the setting in its body.
  SandboxSdkTest() {
    for (const char* network : {"admob", "adex", "readadex", "superawesome", "kidoz"}) {
      Settings::Get().Set(std::string("sandbox.") + network + ".fill", 1.0);
      Settings::Get().Set(std::string("sandbox.") + network + ".delay", 1.0);
    }
    context = std::make_unique<SandboxAdContext>();
    // The lambda reaches the context through `this`, so the context has to exist whenever the
    // world is stepped.
    world.engine().AddPlatformPump([this] { context->Pump(); });
  }

  std::unique_ptr<SandboxAdContext> context;
};

TEST_F(SandboxSdkTest, LoadsAnswerAfterTheirDelayOnlineAndFailOffline) {
  SandboxMobileAds sdk(*context);
  auto interstitial = sdk.CreateInterstitial("ca-app-pub-0/1");
  std::vector<std::string> outcomes;
  interstitial->onAdLoaded = [&] { outcomes.push_back("loaded"); };
  interstitial->onAdFailedToLoad = [&](const std::string& m) {
    outcomes.push_back("failed: " + m);
  };
  interstitial->LoadAd({});
  EXPECT_TRUE(outcomes.empty());  // never inside the call
  // 0.9 seconds is still short of the 1.0 delay; the next 0.2 brings the total to 1.1 and the
  // answer arrives.
  world.Step(0.9);
  EXPECT_TRUE(outcomes.empty());
  world.Step(0.2);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(interstitial->IsLoaded());

  SetOnline(false);
  // Loading again on an ad that was already loaded: after the failure `IsLoaded` is false, so the
  // earlier success doesn't linger.
  interstitial->LoadAd({});
  world.Step(1.5);
  EXPECT_EQ(outcomes.back(), "failed: No network connection");
  EXPECT_FALSE(interstitial->IsLoaded());
}

TEST_F(SandboxSdkTest, TheFillRateDecidesAndTheSeedRepeatsTheOutcomes) {
  Settings::Get().Set("sandbox.kidoz.fill", 0.5);
  // Each run builds its own context, so the random sequence starts afresh. That context isn't
  // hooked into the engine and has to be pumped by hand, before `outcomes` is returned, because
  // the callbacks append to it.
  auto run = [&] {
    SandboxAdContext seeded;
    std::string outcomes;
    for (int i = 0; i < 20; ++i) {
      seeded.Load("kidoz", [&](bool ok, const std::string&) { outcomes += ok ? 'L' : 'F'; });
    }
    world.Step(1.1);
    seeded.Pump();
    return outcomes;
  };
  std::string first = run();
  EXPECT_EQ(first.size(), 20u);
  // With a fill of 0.5 both letters must turn up among the 20 loads; a setting that was ignored
  // would give 20 equal letters.
  EXPECT_NE(first.find('L'), std::string::npos);
  EXPECT_NE(first.find('F'), std::string::npos);
  EXPECT_EQ(run(), first);
  EXPECT_EQ(SandboxMobileAds::NetworkOf("ca-mb-app-pub-1/x"), "adex");
  EXPECT_EQ(SandboxMobileAds::NetworkOf("/210/x"), "readadex");
  EXPECT_EQ(SandboxMobileAds::NetworkOf("ca-app-pub-0/1"), "admob");
}

TEST_F(SandboxSdkTest, AShownInterstitialIsALabelledTestAdClosedByItsButtonAfterTwoSeconds) {
  SandboxKidoz sdk(*context);
  int closed = 0;
  sdk.onInterstitialClosed.Subscribe(
      Delegate<const std::string&>::Function([&](const std::string&) { ++closed; }));
  sdk.Initialize("1234", "token");
  sdk.LoadInterstitial(false);
  world.Step(1.1);
  sdk.ShowInterstitial();
  world.Frame();
  GameObject* screen = world.Find("SandboxAd");
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(world.Find("SandboxAd/Panel/Title")->GetComponent<Text>()->text.find("kidoz\nTest ad"),
            std::string::npos);
  // The button exists from the start but is inactive, and `Find` returns it all the same. An ad
  // that can't be closed by button has no such object at all, as the video test checks.
  EXPECT_FALSE(world.Find("SandboxAd/Close")->ActiveSelf());
  world.Step(2.1);
  ASSERT_TRUE(world.Find("SandboxAd/Close")->ActiveSelf());
  world.Find("SandboxAd/Close")->GetComponent<Button>()->Press();
  world.Frame();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(world.Find("SandboxAd"), nullptr);
}

TEST_F(SandboxSdkTest, TheBackKeyClosesAnInterstitialAndAVideoClosesItselfAfterFiveSeconds) {
  SandboxSuperAwesome sdk(*context);
  std::vector<SuperAwesomeEvent> interstitialEvents, videoEvents;
  sdk.SetInterstitialCallback(
      [&](int32_t, SuperAwesomeEvent e) { interstitialEvents.push_back(e); });
  sdk.SetVideoCallback([&](int32_t, SuperAwesomeEvent e) { videoEvents.push_back(e); });
  sdk.EnableInterstitialBackButton();
  sdk.DisableVideoCloseButton();
  sdk.DisableVideoBackButton();
  sdk.LoadInterstitial(1);
  sdk.LoadVideo(2);
  world.Step(1.1);
  ASSERT_TRUE(sdk.HasInterstitialAdAvailable(1));
  sdk.PlayInterstitial(1);
  world.Frame();
  Input::PushBackKey();
  // The back key takes effect within two frames, without the two-second wait that the close button
  // has.
  world.Frame();
  world.Frame();
  EXPECT_EQ(interstitialEvents.back(), SuperAwesomeEvent::Closed);
  EXPECT_FALSE(sdk.HasInterstitialAdAvailable(1));

  sdk.PlayVideo(2);
  world.Frame();
  Input::PushBackKey();
  // At 2.5 seconds an interstitial would already offer its button, so this moment shows that both
  // the back key and the button are off for the video. Another 3.0 makes 5.5, past the five
  // seconds after which it closes itself.
  world.Step(2.5);
  EXPECT_NE(world.Find("SandboxAd"), nullptr);
  EXPECT_EQ(world.Find("SandboxAd/Close"), nullptr);
  world.Step(3.0);
  EXPECT_EQ(world.Find("SandboxAd"), nullptr);
  EXPECT_EQ(videoEvents.back(), SuperAwesomeEvent::Closed);
}

TEST_F(SandboxSdkTest, ALoadedBannerIsAStripAtItsEdgeUntilDestroyed) {
  SandboxMobileAds sdk(*context);
  auto view = sdk.CreateBannerView("ca-app-pub-0/1", MobileAdsBannerSize::FullWidth,
                                   MobileAdsPosition::Top);
  view->LoadAd({});
  world.Step(1.1);
  GameObject* strip = world.Find("SandboxBanner/Strip");
  ASSERT_NE(strip, nullptr);
  // An anchor of 1 in y is the upper edge, matching the `Top` the view was created with.
  EXPECT_EQ(strip->transform.anchorMin.y, 1.0f);
  view->Destroy();
  world.Frame();
  EXPECT_EQ(world.Find("SandboxBanner"), nullptr);
}

}  // namespace
