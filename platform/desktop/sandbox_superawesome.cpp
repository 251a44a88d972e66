/*
 * Offers banners as separate objects, and interstitials and videos as two players that track their
 * placements by id. A load moves a placement from a player's loading set to its available set, and
 * playing takes it out again. Results reach the game through callbacks that carry the placement
 * id. Interstitials and videos share Load and Raise but keep separate callbacks and sets, so one
 * id can be loaded in both.
 */
#include "platform/desktop/sandbox_superawesome.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/desktop/sandbox_ad_screen.h"

namespace {

constexpr const char* NETWORK = "superawesome";

class SandboxSuperAwesomeBanner : public SuperAwesomeBanner,
                                  public std::enable_shared_from_this<SandboxSuperAwesomeBanner> {
 public:
  explicit SandboxSuperAwesomeBanner(SandboxAdContext& context) : context(context) {}
  ~SandboxSuperAwesomeBanner() override { RemoveStrip(); }

  void DisableParentalGate() override {}
  void DisableTestMode() override {}
  void Load(int32_t placementId) override {
    if (!alive) return;
    loaded = false;
    std::weak_ptr<SandboxSuperAwesomeBanner> weak = shared_from_this();
    context.Cancel(pending);
    // The placement id travels with the timer, so the event names the placement this load was for.
    // The callback is looked up when the answer comes, so one set after Load still receives it.
    pending = context.Load(NETWORK, [weak, placementId](bool ok, const std::string&) {
      auto self = weak.lock();
      if (!self || !self->alive) return;
      self->pending = 0;
      self->loaded = ok;
      // Copied: the handler may destroy this banner.
      SuperAwesomeCallback callback = self->callback;
      if (callback) {
        callback(placementId, ok ? SuperAwesomeEvent::Loaded : SuperAwesomeEvent::FailedToLoad);
      }
    });
  }
  void SetCallback(SuperAwesomeCallback value) override { callback = std::move(value); }
  // Takes effect at the next Play; a strip already on screen stays where it is.
  void SetPositionBottom() override { top = false; }
  void SetPositionTop() override { top = true; }
  void Play() override {
    // Loading alone shows nothing. Close leaves `loaded` set, so Play can bring the strip back
    // without another load.
    if (!alive || !loaded || strip) return;
    strip = CreateSandboxBannerStrip(NETWORK, top);
  }
  void Close() override { RemoveStrip(); }
  void Destroy() override {
    // Final: nothing sets it back, so later Load and Play calls do nothing.
    alive = false;
    context.Cancel(pending);
    RemoveStrip();
  }
  bool IsAlive() const override { return alive; }

 private:
  void RemoveStrip() {
    if (!Engine::Exists()) return;
    if (GameObject* object = strip.Get()) ::Destroy(object);
    strip = WeakRef<GameObject>();
  }

  SandboxAdContext& context;
  SuperAwesomeCallback callback;
  bool top = false;
  bool loaded = false;
  bool alive = true;
  uint64_t pending = 0;
  WeakRef<GameObject> strip;
};

}  // namespace

std::shared_ptr<SuperAwesomeBanner> SandboxSuperAwesome::CreateBanner() {
  return std::make_shared<SandboxSuperAwesomeBanner>(context);
}

void SandboxSuperAwesome::Raise(const Player& player, int32_t placementId,
                                SuperAwesomeEvent event) {
  // Copied, so the handler may set a new callback while this one runs.
  SuperAwesomeCallback callback = player.callback;
  if (callback) callback(placementId, event);
}

void SandboxSuperAwesome::Load(Player& player, int32_t placementId) {
  if (player.available.contains(placementId)) {
    // Raised inside the call, unlike the other load results, which come from a timer.
    Raise(player, placementId, SuperAwesomeEvent::AlreadyLoaded);
    return;
  }
  // insert reports false when the id is already there, so loading placement 7 twice in a row
  // starts one timer and raises one event.
  if (!player.loading.insert(placementId).second) return;
  // Points at the interstitial or video member, so this SDK object must outlive its pending loads.
  Player* target = &player;
  context.Load(NETWORK, [target, placementId](bool ok, const std::string&) {
    target->loading.erase(placementId);
    // Both sets are updated before the event, so a handler can play the ad or, after a failure,
    // load again at once.
    if (ok) target->available.insert(placementId);
    Raise(*target, placementId, ok ? SuperAwesomeEvent::Loaded : SuperAwesomeEvent::FailedToLoad);
  });
}

void SandboxSuperAwesome::SetInterstitialCallback(SuperAwesomeCallback callback) {
  interstitial.callback = std::move(callback);
}

void SandboxSuperAwesome::LoadInterstitial(int32_t placementId) {
  Load(interstitial, placementId);
}

bool SandboxSuperAwesome::HasInterstitialAdAvailable(int32_t placementId) const {
  return interstitial.available.contains(placementId);
}

void SandboxSuperAwesome::PlayInterstitial(int32_t placementId) {
  // erase returns the number removed, so this both tests for the ad and uses it up; a second play
  // without a load raises FailedToShow.
  if (!interstitial.available.erase(placementId)) {
    Raise(interstitial, placementId, SuperAwesomeEvent::FailedToShow);
    return;
  }
  SandboxAdScreenOptions options;
  options.backKeyCloses = interstitial.backButton;
  // Raised before the screen exists, so Shown precedes Closed.
  Raise(interstitial, placementId, SuperAwesomeEvent::Shown);
  SandboxAdScreen::Show(NETWORK, "Interstitial", options, [this, placementId] {
    Raise(interstitial, placementId, SuperAwesomeEvent::Closed);
  });
}

void SandboxSuperAwesome::SetVideoCallback(SuperAwesomeCallback callback) {
  video.callback = std::move(callback);
}

void SandboxSuperAwesome::LoadVideo(int32_t placementId) {
  Load(video, placementId);
}

bool SandboxSuperAwesome::HasVideoAdAvailable(int32_t placementId) const {
  return video.available.contains(placementId);
}

void SandboxSuperAwesome::PlayVideo(int32_t placementId) {
  if (!video.available.erase(placementId)) {
    Raise(video, placementId, SuperAwesomeEvent::FailedToShow);
    return;
  }
  SandboxAdScreenOptions options;
  // -1 leaves the close button out altogether, while 2 reveals it after two seconds.
  options.closeButtonAfter = video.closeButton ? 2.0 : -1.0;
  options.backKeyCloses = video.backButton;
  // With the button and the back key both off, this time limit is what ends the video.
  options.closeItselfAfter = VIDEO_SECONDS;
  Raise(video, placementId, SuperAwesomeEvent::Shown);
  SandboxAdScreen::Show(NETWORK, "Rewarded video", options, [this, placementId] {
    // Ended comes before Closed, so a handler for Closed can rely on Ended having been raised.
    Raise(video, placementId, SuperAwesomeEvent::Ended);
    Raise(video, placementId, SuperAwesomeEvent::Closed);
  });
}
