#pragma once
// Builders of the cross-promotion views on the persistent canvas: the more-apps icon with its
// button, the more-apps panel with the catalogue loader, the round promo and the promo popup.

#include <functional>
#include <memory>

class GameObject;
class PromoIconManger;

// The cycling more-apps icon at the home screen's bottom left, under `root`. Its first child
// is the more-apps button (hidden until the catalogue has loaded), whose tap runs `onClick`.
PromoIconManger* BuildMoreAppsIcon(GameObject* root, std::function<void()> onClick);

// The more-apps panel, the catalogue loader feeding it and `icon`, the round promo with its
// icon, and the promo popup, under `popups`.
void BuildPromoPanels(GameObject* popups, GameObject* buttons, PromoIconManger* icon);

// One app's item of the more-apps panel.
std::unique_ptr<GameObject> BuildPromoItem();
