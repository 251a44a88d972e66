#pragma once
// The kid-safe ad SDK of the "superawesome" network: banner instances, and one app-wide
// interstitial and one app-wide video player, each addressed by an integer placement id.
// Main thread only; every callback runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

enum class SuperAwesomeEvent {
  Loaded,
  Empty,
  FailedToLoad,
  AlreadyLoaded,
  Shown,
  FailedToShow,
  Clicked,
  Ended,
  Closed,
};

inline std::string_view SuperAwesomeEventName(SuperAwesomeEvent event) {
  switch (event) {
    case SuperAwesomeEvent::Loaded:
      return "Loaded";
    case SuperAwesomeEvent::Empty:
      return "Empty";
    case SuperAwesomeEvent::FailedToLoad:
      return "FailedToLoad";
    case SuperAwesomeEvent::AlreadyLoaded:
      return "AlreadyLoaded";
    case SuperAwesomeEvent::Shown:
      return "Shown";
    case SuperAwesomeEvent::FailedToShow:
      return "FailedToShow";
    case SuperAwesomeEvent::Clicked:
      return "Clicked";
    case SuperAwesomeEvent::Ended:
      return "Ended";
    case SuperAwesomeEvent::Closed:
      return "Closed";
  }
  return "Unknown";
}

using SuperAwesomeCallback = std::function<void(int32_t placementId, SuperAwesomeEvent event)>;

// One banner component in the scene.
class SuperAwesomeBanner {
 public:
  virtual ~SuperAwesomeBanner() = default;

  virtual void DisableParentalGate() = 0;
  virtual void DisableTestMode() = 0;
  // Raises Loaded or FailedToLoad through the callback later.
  virtual void Load(int32_t placementId) = 0;
  virtual void SetCallback(SuperAwesomeCallback callback) = 0;
  virtual void SetPositionBottom() = 0;
  virtual void SetPositionTop() = 0;
  // Shows the loaded banner.
  virtual void Play() = 0;
  // Removes the banner from the screen.
  virtual void Close() = 0;
  // Destroys the banner's scene object; the instance is dead afterwards.
  virtual void Destroy() = 0;
  // False once destroyed.
  virtual bool IsAlive() const = 0;
};

class SuperAwesomeSdk {
 public:
  virtual ~SuperAwesomeSdk() = default;

  virtual std::shared_ptr<SuperAwesomeBanner> CreateBanner() = 0;

  // The interstitial. One callback for the whole app: a later call replaces the earlier one.
  // The settings apply to every later interstitial.
  virtual void SetInterstitialCallback(SuperAwesomeCallback callback) = 0;
  virtual void EnableInterstitialBackButton() = 0;
  virtual void DisableInterstitialParentalGate() = 0;
  virtual void SetInterstitialOrientationLandscape() = 0;
  virtual void LoadInterstitial(int32_t placementId) = 0;
  // True once loaded and not yet played.
  virtual bool HasInterstitialAdAvailable(int32_t placementId) const = 0;
  virtual void PlayInterstitial(int32_t placementId) = 0;

  // The rewarded video. One callback for the whole app, as for the interstitial.
  virtual void SetVideoCallback(SuperAwesomeCallback callback) = 0;
  virtual void DisableVideoSmallClick() = 0;
  virtual void DisableVideoBackButton() = 0;
  virtual void DisableVideoCloseButton() = 0;
  virtual void EnableVideoCloseAtEnd() = 0;
  virtual void DisableVideoParentalGate() = 0;
  virtual void DisableVideoTestMode() = 0;
  virtual void LoadVideo(int32_t placementId) = 0;
  virtual bool HasVideoAdAvailable(int32_t placementId) const = 0;
  virtual void PlayVideo(int32_t placementId) = 0;
};
