/*
 * Records each load and play and turns scripted outcomes into events. A load queues Loaded or
 * FailedToLoad on the main thread unless the outcome is Manual, in which case the test raises the
 * event itself. Interstitial and video share the private Load, Play and Fire, which take the
 * player to work on; banners carry their own state but read the same outcomes.
 */
#include "platform/fake/fake_superawesome.h"

#include <algorithm>

#include "engine/core/main_thread.h"

void FakeSuperAwesomeBanner::Load(int32_t placementId) {
  loads.push_back(placementId);
  if (!outcomes || outcomes->banner == FakeLoadOutcome::Manual) return;
  SuperAwesomeEvent event = outcomes->banner == FakeLoadOutcome::Loaded
                                ? SuperAwesomeEvent::Loaded
                                : SuperAwesomeEvent::FailedToLoad;
  // A weak pointer keeps the queued event from prolonging the banner's life. shared_from_this()
  // needs a banner owned by a shared_ptr, as CreateBanner() makes it.
  std::weak_ptr<FakeSuperAwesomeBanner> weak = shared_from_this();
  MainThread::Post([weak, event] {
    if (auto banner = weak.lock()) banner->Fire(event);
  });
}

void FakeSuperAwesomeBanner::Play() {
  ++playCount;
  playing = true;
}

void FakeSuperAwesomeBanner::Close() {
  ++closeCount;
  playing = false;
}

void FakeSuperAwesomeBanner::Fire(SuperAwesomeEvent event) {
  if (!alive) return;
  // Reports 0 if nothing was loaded. The id is read on delivery, so after Load(5) and Load(7) an
  // event still queued carries 7.
  int32_t placementId = loads.empty() ? 0 : loads.back();
  if (callback) callback(placementId, event);
}

std::shared_ptr<SuperAwesomeBanner> FakeSuperAwesome::CreateBanner() {
  auto banner = std::make_shared<FakeSuperAwesomeBanner>();
  // Shared, not copied: edits to the outcomes reach banners that already exist.
  banner->outcomes = outcomes;
  banners.push_back(banner);
  return banner;
}

void FakeSuperAwesome::SetInterstitialCallback(SuperAwesomeCallback callback) {
  ++interstitialCallbackSets;
  interstitial.callback = std::move(callback);
}

void FakeSuperAwesome::LoadInterstitial(int32_t placementId) {
  Load(interstitial, placementId, outcomes->interstitial);
}

bool FakeSuperAwesome::HasInterstitialAdAvailable(int32_t placementId) const {
  return interstitial.available.contains(placementId);
}

void FakeSuperAwesome::PlayInterstitial(int32_t placementId) {
  Play(interstitial, placementId);
}

void FakeSuperAwesome::SetVideoCallback(SuperAwesomeCallback callback) {
  ++videoCallbackSets;
  video.callback = std::move(callback);
}

void FakeSuperAwesome::LoadVideo(int32_t placementId) {
  Load(video, placementId, outcomes->video);
}

bool FakeSuperAwesome::HasVideoAdAvailable(int32_t placementId) const {
  return video.available.contains(placementId);
}

void FakeSuperAwesome::PlayVideo(int32_t placementId) {
  Play(video, placementId);
}

void FakeSuperAwesome::FireInterstitial(int32_t placementId, SuperAwesomeEvent event) {
  Fire(interstitial, placementId, event);
}

void FakeSuperAwesome::FireVideo(int32_t placementId, SuperAwesomeEvent event) {
  Fire(video, placementId, event);
}

int FakeSuperAwesome::LiveBannerCount() const {
  return static_cast<int>(std::count_if(banners.begin(), banners.end(),
                                        [](const auto& banner) { return banner->alive; }));
}

void FakeSuperAwesome::Fire(FakeSuperAwesomePlayer& player, int32_t placementId,
                            SuperAwesomeEvent event) {
  // Availability changes before the callback runs, so a handler that asks whether the ad is
  // available gets the new answer. Other events leave the set alone.
  if (event == SuperAwesomeEvent::Loaded) player.available.insert(placementId);
  if (event == SuperAwesomeEvent::FailedToLoad) player.available.erase(placementId);
  // Copied: the handler may set a new callback.
  SuperAwesomeCallback callback = player.callback;
  if (callback) callback(placementId, event);
}

void FakeSuperAwesome::Load(FakeSuperAwesomePlayer& player, int32_t placementId,
                            FakeLoadOutcome outcome) {
  player.loads.push_back(placementId);
  // The load is recorded but nothing is queued, so FireInterstitial() or FireVideo() has to end
  // it.
  if (outcome == FakeLoadOutcome::Manual) return;
  SuperAwesomeEvent event = outcome == FakeLoadOutcome::Loaded ? SuperAwesomeEvent::Loaded
                                                               : SuperAwesomeEvent::FailedToLoad;
  FakeSuperAwesomePlayer* target = &player;
  lifetime.Post([this, target, placementId, event] { Fire(*target, placementId, event); });
}

void FakeSuperAwesome::Play(FakeSuperAwesomePlayer& player, int32_t placementId) {
  player.plays.push_back(placementId);
  // Used up at once, not on Closed, so a handler of Closed finds the placement gone unless it was
  // loaded again meanwhile.
  player.available.erase(placementId);
  if (!outcomes->closeOnShow) return;
  FakeSuperAwesomePlayer* target = &player;
  lifetime.Post(
      [this, target, placementId] { Fire(*target, placementId, SuperAwesomeEvent::Closed); });
}
