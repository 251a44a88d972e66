/*
 * Ties a promo item's button to its store link, behind the parental gate, and sets the picture
 * when one is given.
 */
#include "promotion/other_apps_promo_ui_manger.h"

#include "audio/other_audio_sources.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "menus/button_animator_handler.h"
#include "platform/platform.h"
#include "platform/url_opener.h"

void OtherAppsPromoUIManger::LoadPromoImage(std::shared_ptr<Texture> texture,
                                            const std::string& storeLink) {
  if (Button) {
    // Old listeners go first, so a second call replaces the link instead of adding another.
    Button->onClick.RemoveAllListeners();
    // Both callbacks hold their own copy of the link, because the caller's string may be gone by
    // the time of the tap.
    Button->onClick.AddListener([storeLink] {
      if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
      ButtonAnimatorHandler::ThroughGate([storeLink] {
        if (UrlOpener* opener = Services().urlOpener) {
          opener->OpenURL(storeLink);
        } else {
          Debug::LogWarning("no URL opener installed; {} not opened", storeLink);
        }
      });
    });
  }
  if (texture && PromoImage) PromoImage->texture = std::move(texture);
}
