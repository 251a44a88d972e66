/*
 * Connects the in-house promo view to the interstitial interface. The view is instantiated from a
 * template and held by a weak reference, so each show first checks that it still exists and
 * rebuilds it if not. Closing the view raises its onClose, which is passed on as this ad's
 * completion.
 */
#include "monetisation/networks/internal_interstitial_ad.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace tsr::ads::InternalAds {

InterstitialAd::InterstitialAd(CompletionCallback onComplete) {
  Debug::Log("creating internal ad");
  OnComplete = std::move(onComplete);
  CreateInternalAd();
}

void InterstitialAd::CreateInternalAd() {
  Prefab prefab = LoadPrefab(internalAdPath);
  if (!prefab) {
    Debug::LogError("internal ad: no template \"{}\"", internalAdPath);
    return;
  }
  GameObject* object = Instantiate(prefab);
  InternalAd* view = object ? object->GetComponentInChildren<InternalAd>(true) : nullptr;
  if (!view) {
    Debug::LogError("internal ad: the template \"{}\" has no InternalAd", internalAdPath);
    // Removes the useless instance, since every later show tries the creation again and would
    // otherwise leave one more behind.
    if (object) Destroy(object);
    return;
  }
  internalAdCanvas = view;
  // The view survives scene loads and may outlive this adapter; the guard then turns the call into
  // nothing.
  view->onClose.Subscribe(Delegate<>::Function(lifetime.Guard([this] {
    if (OnComplete) OnComplete();
  }),
                                               this));
  // Kept hidden until ShowAd. InternalAd::OnClose ignores a hidden view, so no completion can come
  // from it before a show.
  view->gameObject()->SetActive(false);
}

void InterstitialAd::ShowAd() {
  InternalAd* view = internalAdCanvas.Get();
  Debug::Log("show internal ad {}", view ? view->gameObject()->Path() : "(none)");
  if (!view) {
    CreateInternalAd();
    view = internalAdCanvas.Get();
  }
  if (!view) {
    // Nothing can be shown: end the ad at once so the caller goes on.
    if (OnComplete) OnComplete();
    return;
  }
  view->ShowAd();
  Debug::Log("showing  ad : internal");
}

}  // namespace tsr::ads::InternalAds
