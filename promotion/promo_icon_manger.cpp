/*
 * Runs one named routine that steps through the thumbnails, and sets the flag that shows or hides
 * the more-apps view. New thumbnails and enabling the icon both go through StartCycle, which stops
 * the old routine first, so two cycles never run side by side.
 */
#include "promotion/promo_icon_manger.h"

#include "engine/anim/animator.h"
#include "engine/ui/raw_image.h"

namespace {
const char* const CYCLE = "ShowThumbnail";
const char* const SHOW_FLAG = "show";
}  // namespace

void PromoIconManger::StartShowingThumbnail(std::vector<std::shared_ptr<Texture>> thumbnails) {
  textures = std::move(thumbnails);
  StartCycle();
}

void PromoIconManger::ShowPanel() {
  if (MoreAppsPanel) MoreAppsPanel->SetBool(SHOW_FLAG, true);
}

void PromoIconManger::HidePanel() {
  if (MoreAppsPanel) MoreAppsPanel->SetBool(SHOW_FLAG, false);
}

void PromoIconManger::OnEnable() {
  StartCycle();
}

void PromoIconManger::OnDisable() {
  StopRoutine(CYCLE);
}

void PromoIconManger::StartCycle() {
  StopRoutine(CYCLE);
  // Thumbnails may arrive while the icon is inactive; they are kept, and OnEnable starts the cycle
  // later.
  if (textures.empty() || !gameObject()->ActiveInHierarchy()) return;
  StartRoutine(CYCLE, Cycle());
}

Routine PromoIconManger::Cycle() {
  size_t index = 0;
  while (true) {
    // The list is public and may shrink during the wait, so the index is checked again on each
    // round: with three entries, 3 wraps to 0.
    if (index >= textures.size()) index = 0;
    if (textures.empty()) co_return;
    if (Thumbnail) Thumbnail->texture = textures[index] ? textures[index] : DefaultIcon;
    co_await WaitForSeconds(CYCLE_SECONDS);
    ++index;
  }
}
