#pragma once
// The kid-safe ad SDK of the "kidoz" network: one interstitial. Main thread only; every
// event is raised on the main thread. Assigning a handler subscribes it, resetting it
// unsubscribes. Each event passes a text (a status or reason) from the SDK.

#include <functional>
#include <string>

class KidozSdk {
 public:
  virtual ~KidozSdk() = default;

  virtual void Initialize(const std::string& publisherId, const std::string& securityToken) = 0;
  // Loads an interstitial; with autoShow false it waits for ShowInterstitial. Raises
  // onInterstitialReady or onInterstitialLoadFailed later.
  virtual void LoadInterstitial(bool autoShow) = 0;
  // Shows the loaded interstitial; raises onInterstitialClosed when the user closes it.
  virtual void ShowInterstitial() = 0;

  std::function<void(const std::string& text)> onInterstitialReady;
  std::function<void(const std::string& text)> onInterstitialClosed;
  std::function<void(const std::string& text)> onInterstitialLoadFailed;
};
