#pragma once
// The interstitial of the network name "local": the in-house promo view, always ready since its
// content is built in. Creates its hidden view at construction and again on demand if the view
// has been destroyed.

#include <string>

#include "engine/core/liveness.h"
#include "monetisation/ad_types.h"
#include "monetisation/networks/internal_ad.h"

namespace tsr::ads::InternalAds {

class InterstitialAd : public IInterestialAd {
 public:
  explicit InterstitialAd(CompletionCallback onComplete);

  void ShowAd() override;
  bool IsAdReady() override { return true; }
  std::string FullTypeName() const override { return "tsr.ads.InternalAds.InterstitialAd"; }

  InternalAd* View() const { return internalAdCanvas.Get(); }

 private:
  void CreateInternalAd();

  WeakRef<InternalAd> internalAdCanvas;
  std::string internalAdPath = "InternalAd";
  CompletionCallback OnComplete;
  Liveness lifetime;
};

}  // namespace tsr::ads::InternalAds
