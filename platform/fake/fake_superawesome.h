/*
 * Exposes the state of the ad SDK as public fields, so a test can read what the caller asked for
 * and script what comes back. FakeSuperAwesome hands out banners and holds two
 * FakeSuperAwesomePlayer records, which its private helpers serve through a reference. One
 * FakeAdOutcomes object is shared with the banners and steers the events that loads and plays
 * queue.
 */
#pragma once
// The "superawesome" SDK for tests. Banners are kept (also destroyed ones); the app-wide
// interstitial and video keep their settings, loads, plays and availability. Fire* raise an
// event through the callback set at that moment, as the real SDK does; a Loaded event makes
// the placement available, a play uses it up.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/liveness.h"
#include "platform/fake/fake_ad_outcomes.h"
#include "platform/superawesome.h"

// Unset lets a test tell a banner that was never positioned from one placed at the top or bottom.
enum class FakeBannerPosition { Unset, Top, Bottom };

// Inherits enable_shared_from_this because Load() queues an event holding a weak pointer to the
// banner. Without an owning shared_ptr, a Load() with a scripted outcome throws std::bad_weak_ptr.
class FakeSuperAwesomeBanner : public SuperAwesomeBanner,
                               public std::enable_shared_from_this<FakeSuperAwesomeBanner> {
 public:
  void DisableParentalGate() override { parentalGateDisabled = true; }
  void DisableTestMode() override { testModeDisabled = true; }
  void Load(int32_t placementId) override;
  void SetCallback(SuperAwesomeCallback value) override { callback = std::move(value); }
  void SetPositionBottom() override { position = FakeBannerPosition::Bottom; }
  void SetPositionTop() override { position = FakeBannerPosition::Top; }
  void Play() override;
  void Close() override;
  // Only clears the flag: the object stays in FakeSuperAwesome::banners for inspection, and Fire()
  // ignores it from then on.
  void Destroy() override { alive = false; }
  bool IsAlive() const override { return alive; }

  // Raises `event` for the last loaded placement. Dropped once destroyed.
  void Fire(SuperAwesomeEvent event);

  bool parentalGateDisabled = false;
  bool testModeDisabled = false;
  // In call order; Fire() takes the last entry as the placement of the event.
  std::vector<int32_t> loads;
  SuperAwesomeCallback callback;
  FakeBannerPosition position = FakeBannerPosition::Unset;
  bool playing = false;
  int playCount = 0;
  int closeCount = 0;
  bool alive = true;
  // May be null for a banner made without the SDK; Load() then records the placement and queues
  // nothing.
  std::shared_ptr<const FakeAdOutcomes> outcomes;
};

// One of the two app-wide full-screen players (interstitial, video).
struct FakeSuperAwesomePlayer {
  // May be empty; an event raised then still updates `available`.
  SuperAwesomeCallback callback;
  std::vector<int32_t> loads;
  std::vector<int32_t> plays;
  // A set rather than a count: two Loaded events for one placement are used up by a single play.
  std::set<int32_t> available;
};

class FakeSuperAwesome : public SuperAwesomeSdk {
 public:
  std::shared_ptr<SuperAwesomeBanner> CreateBanner() override;

  void SetInterstitialCallback(SuperAwesomeCallback callback) override;
  void EnableInterstitialBackButton() override { interstitialBackButtonEnabled = true; }
  void DisableInterstitialParentalGate() override { interstitialParentalGateDisabled = true; }
  void SetInterstitialOrientationLandscape() override { interstitialLandscape = true; }
  void LoadInterstitial(int32_t placementId) override;
  bool HasInterstitialAdAvailable(int32_t placementId) const override;
  void PlayInterstitial(int32_t placementId) override;

  void SetVideoCallback(SuperAwesomeCallback callback) override;
  void DisableVideoSmallClick() override { videoSmallClickDisabled = true; }
  void DisableVideoBackButton() override { videoBackButtonDisabled = true; }
  void DisableVideoCloseButton() override { videoCloseButtonDisabled = true; }
  void EnableVideoCloseAtEnd() override { videoCloseAtEndEnabled = true; }
  void DisableVideoParentalGate() override { videoParentalGateDisabled = true; }
  void DisableVideoTestMode() override { videoTestModeDisabled = true; }
  void LoadVideo(int32_t placementId) override;
  bool HasVideoAdAvailable(int32_t placementId) const override;
  void PlayVideo(int32_t placementId) override;

  void FireInterstitial(int32_t placementId, SuperAwesomeEvent event);
  void FireVideo(int32_t placementId, SuperAwesomeEvent event);
  // Banners not destroyed.
  int LiveBannerCount() const;

  // Must not be null, since interstitial and video loads and plays read it unchecked. Change its
  // fields rather than assigning a new object, which existing banners wouldn't see.
  std::shared_ptr<FakeAdOutcomes> outcomes = std::make_shared<FakeAdOutcomes>();
  // Shares ownership, so a banner outlives the caller's last reference and its queued events can
  // still arrive.
  std::vector<std::shared_ptr<FakeSuperAwesomeBanner>> banners;
  FakeSuperAwesomePlayer interstitial;
  FakeSuperAwesomePlayer video;
  int interstitialCallbackSets = 0;
  int videoCallbackSets = 0;
  bool interstitialBackButtonEnabled = false;
  bool interstitialParentalGateDisabled = false;
  bool interstitialLandscape = false;
  bool videoSmallClickDisabled = false;
  bool videoBackButtonDisabled = false;
  bool videoCloseButtonDisabled = false;
  bool videoCloseAtEndEnabled = false;
  bool videoParentalGateDisabled = false;
  bool videoTestModeDisabled = false;

 private:
  void Fire(FakeSuperAwesomePlayer& player, int32_t placementId, SuperAwesomeEvent event);
  void Load(FakeSuperAwesomePlayer& player, int32_t placementId, FakeLoadOutcome outcome);
  void Play(FakeSuperAwesomePlayer& player, int32_t placementId);

  Liveness lifetime;
};
