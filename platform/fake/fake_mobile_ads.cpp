/*
 * The SDK object hands each ad it creates the same outcomes record, so editing that record also
 * affects later loads of existing ads. LoadAd queues the scripted outcome, which arrives as a
 * Fire* call that updates the state before invoking the callback. The lists keep the ads alive
 * after the app has released them.
 */
#include "platform/fake/fake_mobile_ads.h"

#include <algorithm>

#include "engine/core/main_thread.h"

namespace {

// Posts the scripted outcome of a load; dropped when the object is gone by then.
template <typename Ad>
void PostOutcome(const std::shared_ptr<Ad>& ad, FakeLoadOutcome outcome, std::string message) {
  if (outcome == FakeLoadOutcome::Manual) return;
  std::weak_ptr<Ad> weak = ad;
  // Outcome and message are captured at load time, so editing the script afterwards does not
  // change a load already under way.
  MainThread::Post([weak, outcome, message] {
    if (auto target = weak.lock()) {
      if (outcome == FakeLoadOutcome::Loaded) {
        target->FireLoaded();
      } else {
        target->FireFailedToLoad(message);
      }
    }
  });
}

}  // namespace

void FakeMobileAdsBannerView::LoadAd(const AdRequest& request) {
  requests.push_back(request);
  loaded = false;
  // Without an outcomes record nothing is scripted. With one, the view must be owned by a
  // shared_ptr, or shared_from_this throws.
  if (outcomes) PostOutcome(shared_from_this(), outcomes->banner, outcomes->failureMessage);
}

void FakeMobileAdsBannerView::Show() {
  ++showCount;
  visible = true;
}

void FakeMobileAdsBannerView::Destroy() {
  ++destroyCount;
  visible = false;
}

void FakeMobileAdsBannerView::FireLoaded() {
  // Tested when the event fires, not when it is queued: an outcome posted before Destroy may
  // arrive after it and must not reach the callback.
  if (destroyCount > 0) return;
  loaded = true;
  if (onAdLoaded) onAdLoaded();
}

void FakeMobileAdsBannerView::FireFailedToLoad(const std::string& message) {
  if (destroyCount > 0) return;
  loaded = false;
  if (onAdFailedToLoad) onAdFailedToLoad(message);
}

void FakeMobileAdsInterstitial::LoadAd(const AdRequest& request) {
  requests.push_back(request);
  loaded = false;
  if (outcomes) PostOutcome(shared_from_this(), outcomes->interstitial, outcomes->failureMessage);
}

// Counts the show even if no ad was loaded. Clearing `loaded` means another load has to succeed
// before IsLoaded is true again.
void FakeMobileAdsInterstitial::Show() {
  ++showCount;
  loaded = false;
  if (outcomes && outcomes->closeOnShow) {
    std::weak_ptr<FakeMobileAdsInterstitial> weak = shared_from_this();
    MainThread::Post([weak] {
      if (auto target = weak.lock()) target->FireClosed();
    });
  }
}

// `loaded` may stay true here; IsLoaded still answers false because it also looks at destroyCount.
void FakeMobileAdsInterstitial::Destroy() {
  ++destroyCount;
}

void FakeMobileAdsInterstitial::FireLoaded() {
  if (destroyCount > 0) return;
  loaded = true;
  if (onAdLoaded) onAdLoaded();
}

void FakeMobileAdsInterstitial::FireFailedToLoad(const std::string& message) {
  if (destroyCount > 0) return;
  loaded = false;
  if (onAdFailedToLoad) onAdFailedToLoad(message);
}

void FakeMobileAdsInterstitial::FireClosed() {
  if (destroyCount > 0) return;
  if (onAdClosed) onAdClosed();
}

std::shared_ptr<MobileAdsBannerView> FakeMobileAds::CreateBannerView(const std::string& adUnitId,
                                                                     MobileAdsBannerSize size,
                                                                     MobileAdsPosition position) {
  auto view = std::make_shared<FakeMobileAdsBannerView>();
  view->adUnitId = adUnitId;
  view->size = size;
  view->position = position;
  view->outcomes = outcomes;
  banners.push_back(view);
  return view;
}

std::shared_ptr<MobileAdsInterstitial> FakeMobileAds::CreateInterstitial(
    const std::string& adUnitId) {
  auto interstitial = std::make_shared<FakeMobileAdsInterstitial>();
  interstitial->adUnitId = adUnitId;
  interstitial->outcomes = outcomes;
  interstitials.push_back(interstitial);
  return interstitial;
}

// Destroyed views stay in the list, so its size would be too high. With three views, one of them
// destroyed twice, the result is 2.
int FakeMobileAds::LiveBannerCount() const {
  return static_cast<int>(std::count_if(banners.begin(), banners.end(),
                                        [](const auto& view) { return view->destroyCount == 0; }));
}

int FakeMobileAds::LiveInterstitialCount() const {
  return static_cast<int>(std::count_if(interstitials.begin(), interstitials.end(),
                                        [](const auto& ad) { return ad->destroyCount == 0; }));
}
