/*
 * Gathers the textures of images and sprite switches under the persistent roots, adds the round
 * promo's, and hands them to the image loader in one batch after a delay. Without a loader it does
 * nothing.
 */
#include "shell/pictures_ahead.h"

#include "engine/assets/assets.h"
#include "engine/assets/image_loader.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_switch.h"
#include "promotion/round_promo_panel.h"

#include <memory>
#include <vector>

void PicturesAhead::Start() {
  // DecodeAll is static and the lambda captures nothing, so the delayed call holds no pointer to
  // this component.
  Invoke("DecodeAll", DELAY, [] { DecodeAll(); });
}

void PicturesAhead::DecodeAll() {
  ImageLoader* loader = Assets::GetImageLoader();
  if (!loader) return;
  std::vector<std::shared_ptr<Texture>> textures;
  // Sprites without a texture are skipped; a texture shared by several sprites is listed once for
  // each.
  auto add = [&textures](const Sprite& sprite) {
    if (sprite.texture) textures.push_back(sprite.texture);
  };
  // The canvases that live for the whole run: the popups and dialogs, the gate.
  for (const auto& root : Engine::Get().PersistentRoots()) {
    for (const Image* image : root->GetComponentsInChildren<Image>(true)) add(image->sprite);
    for (const SpriteSwitch* s : root->GetComponentsInChildren<SpriteSwitch>(true)) {
      add(s->onSprite);
      add(s->offSprite);
    }
  }
  if (RoundPromoPanel* promos = RoundPromoPanel::Instance) {
    for (const RoundPromoInfo& promo : promos->allPromoData) {
      add(promo.iconSprite);
      for (const Sprite& splash : promo.splashImage) add(splash);
    }
  }
  loader->DecodeAhead(textures);
}
