/*
 * Creates banner and interstitial objects whose loads are answered by the shared timer context.
 * Each object keeps the id of its pending load, cancels it on a new load or on Destroy, and hands
 * the timer only a weak pointer, so a dropped object is not kept alive by it. A banner appears by
 * itself once loaded unless hidden, while an interstitial waits for Show.
 */
#include "platform/desktop/sandbox_mobile_ads.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "platform/desktop/sandbox_ad_screen.h"

namespace {

// Must be owned by a shared_ptr, since LoadAd calls shared_from_this; CreateBannerView sees to
// that.
class SandboxBannerView : public MobileAdsBannerView,
                          public std::enable_shared_from_this<SandboxBannerView> {
 public:
  SandboxBannerView(SandboxAdContext& context, std::string network, bool top)
      : context(context), network(std::move(network)), top(top) {}
  ~SandboxBannerView() override { RemoveStrip(); }

  void LoadAd(const AdRequest&) override {
    if (destroyed) return;
    loaded = false;
    RemoveStrip();
    std::weak_ptr<SandboxBannerView> weak = shared_from_this();
    // Drops the answer of an earlier load, so only the latest one reports. With no load pending
    // the id is 0, which matches no timer.
    context.Cancel(pending);
    pending = context.Load(network, [weak](bool ok, const std::string& message) {
      auto self = weak.lock();
      // Still needed after Cancel: Pump may already have taken this timer off the list when
      // another callback destroys the view.
      if (!self || self->destroyed) return;
      self->pending = 0;
      self->loaded = ok;
      if (ok) {
        self->UpdateStrip();
        // Calls a copy, so the handler may replace onAdLoaded while it runs; `self` keeps the view
        // alive meanwhile.
        if (auto handler = self->onAdLoaded) handler();
      } else if (auto handler = self->onAdFailedToLoad) {
        handler(message);
      }
    });
  }
  void Show() override {
    hidden = false;
    UpdateStrip();
  }
  void Hide() override {
    hidden = true;
    RemoveStrip();
  }
  void Destroy() override {
    destroyed = true;
    context.Cancel(pending);
    RemoveStrip();
  }

 private:
  void UpdateStrip() {
    // Load and Show may come in either order: whichever completes the conditions creates the
    // strip, and an existing strip is not doubled.
    if (destroyed || hidden || !loaded || strip) return;
    strip = CreateSandboxBannerStrip(network, top);
  }
  void RemoveStrip() {
    // Views can outlive the engine (the ad layer keeps them to the end of the process).
    if (!Engine::Exists()) return;
    // The global Destroy needs the `::`, because the member function of that name hides it. The
    // weak reference yields null if the strip is already gone.
    if (GameObject* object = strip.Get()) ::Destroy(object);
    strip = WeakRef<GameObject>();
  }

  SandboxAdContext& context;
  std::string network;
  bool top;
  bool loaded = false;
  bool hidden = false;
  bool destroyed = false;
  uint64_t pending = 0;
  WeakRef<GameObject> strip;
};

class SandboxInterstitial : public MobileAdsInterstitial,
                            public std::enable_shared_from_this<SandboxInterstitial> {
 public:
  SandboxInterstitial(SandboxAdContext& context, std::string network)
      : context(context), network(std::move(network)) {}

  void LoadAd(const AdRequest&) override {
    if (destroyed) return;
    loaded = false;
    std::weak_ptr<SandboxInterstitial> weak = shared_from_this();
    context.Cancel(pending);
    pending = context.Load(network, [weak](bool ok, const std::string& message) {
      auto self = weak.lock();
      if (!self || self->destroyed) return;
      self->pending = 0;
      self->loaded = ok;
      if (ok) {
        if (auto handler = self->onAdLoaded) handler();
      } else if (auto handler = self->onAdFailedToLoad) {
        handler(message);
      }
    });
  }
  bool IsLoaded() const override { return loaded && !destroyed; }
  void Show() override {
    if (!IsLoaded()) {
      Debug::LogWarning("sandbox {}: show without a loaded interstitial", network);
      return;
    }
    // Spent before the screen opens, so a second Show needs a new load.
    loaded = false;
    std::weak_ptr<SandboxInterstitial> weak = shared_from_this();
    SandboxAdScreen::Show(network, "Interstitial", {}, [weak] {
      // The ad screen may outlast this object; the close is then not reported.
      auto self = weak.lock();
      if (!self || self->destroyed) return;
      if (auto handler = self->onAdClosed) handler();
    });
  }
  void Destroy() override {
    destroyed = true;
    context.Cancel(pending);
  }

 private:
  SandboxAdContext& context;
  std::string network;
  bool loaded = false;
  bool destroyed = false;
  uint64_t pending = 0;
};

}  // namespace

void SandboxMobileAds::Initialize(const std::string& appId) {
  Debug::Log("sandbox mobile ads initialised for {}", appId);
}

// Tests prefixes only, at position 0: "/123/abc" gives "readadex", and an id that matches neither
// prefix, even an empty one, falls through to "admob".
std::string SandboxMobileAds::NetworkOf(const std::string& adUnitId) {
  if (adUnitId.rfind("ca-mb-app-pub-", 0) == 0) return "adex";
  if (adUnitId.rfind("/", 0) == 0) return "readadex";
  return "admob";
}

std::shared_ptr<MobileAdsBannerView> SandboxMobileAds::CreateBannerView(
    const std::string& adUnitId, MobileAdsBannerSize, MobileAdsPosition position) {
  return std::make_shared<SandboxBannerView>(context, NetworkOf(adUnitId),
                                             position == MobileAdsPosition::Top);
}

std::shared_ptr<MobileAdsInterstitial> SandboxMobileAds::CreateInterstitial(
    const std::string& adUnitId) {
  return std::make_shared<SandboxInterstitial>(context, NetworkOf(adUnitId));
}
