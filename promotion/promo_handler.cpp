/*
 * Turns a tap on the popup into a store visit: the click sound plays, then the gate gets a
 * callback that opens the store page.
 */
#include "promotion/promo_handler.h"

#include "audio/other_audio_sources.h"
#include "engine/core/log.h"
#include "menus/button_animator_handler.h"
#include "promotion/market_url_helper.h"

void PromoHandler::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void PromoHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PromoHandler::OnClickHandle() {
  if (url.empty()) {
    Debug::LogWarning("the promo popup has no store id");
    return;
  }
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
  // The id is copied into the callback, so a later change to url or the end of the popup does not
  // affect it.
  ButtonAnimatorHandler::ThroughGate([id = url] {
    if (MarketURLHelper::Instance)
      MarketURLHelper::Instance->OpenMarketUrl(id, PromotionType::Promo);
  });
}
