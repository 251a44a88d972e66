/*
 * Runs the in-house promo view: a show picks a promo and activates the object, a click leads
 * through the parental gate to the store, and a close ends the ad. The steps share currentElement,
 * so a click opens the promo that the last show picked.
 */
#include "monetisation/networks/internal_ad.h"

#include "audio/other_audio_sources.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "foundation/app_random.h"
#include "menus/button_animator_handler.h"
#include "monetisation/ad_outlets.h"
#include "monetisation/ad_trace.h"

void InternalAd::Awake() {
  if (m_background) m_background->SetEnabled(false);
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void InternalAd::OnDestroy() {
  // A newer view may have replaced this one in Instance, so only the recorded view clears it.
  if (Instance == this) Instance = nullptr;
}

void InternalAd::ShowAd() {
  if (promos.empty()) {
    Debug::LogWarning("internal ad: no promos to show");
    currentElement = -1;
  } else {
    currentElement = AppRandom::Range(0, static_cast<int32_t>(promos.size()));
    const PromoInfo& promo = promos[static_cast<size_t>(currentElement)];
    if (!promo.images.empty() && whiteImage)
      whiteImage->sprite = Assets::Sprite(promo.images.front());
  }
  gameObject()->SetActive(true);
  tsr::ads::AdTrace::Emit(
      "ad_shown", "local", "interstitial",
      {{"promo", currentElement >= 0 ? promos[static_cast<size_t>(currentElement)].marketId : ""}});
}

void InternalAd::OnClicked() {
  if (currentElement < 0 || currentElement >= static_cast<int32_t>(promos.size())) return;
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  // The id is copied into the callback, because another show may change currentElement before the
  // gate is passed.
  ButtonAnimatorHandler::ThroughGate([id = promos[static_cast<size_t>(currentElement)].marketId] {
    tsr::ads::AdOutlets::OpenMarketUrl(id, PromotionType::Promo);
  });
}

void InternalAd::OnClose() {
  if (!gameObject()->ActiveSelf()) return;
  // Hidden before onClose is raised, so a handler that shows the view again is not undone here.
  gameObject()->SetActive(false);
  tsr::ads::AdTrace::Emit("ad_closed", "local", "interstitial");
  onClose.Invoke();
}
