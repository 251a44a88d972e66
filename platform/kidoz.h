#pragma once
// The kid-safe ad SDK of the "kidoz" network: one interstitial. Main thread only; every
// event is raised on the main thread and reaches every subscriber, in subscription order.
// Each event passes a text (a status or reason) from the SDK.

#include <string>

#include "engine/core/event.h"

class KidozSdk {
 public:
  virtual ~KidozSdk() = default;

  virtual void Initialize(const std::string& publisherId, const std::string& securityToken) = 0;
  // Loads an interstitial; with autoShow false it waits for ShowInterstitial. Raises
  // onInterstitialReady or onInterstitialLoadFailed later.
  virtual void LoadInterstitial(bool autoShow) = 0;
  // Shows the loaded interstitial; raises onInterstitialClosed when the user closes it.
  virtual void ShowInterstitial() = 0;

  Event<const std::string&> onInterstitialReady;
  Event<const std::string&> onInterstitialClosed;
  Event<const std::string&> onInterstitialLoadFailed;
};
