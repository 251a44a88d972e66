/*
 * Builds the full-screen promo ad as a separate object tree that the caller owns. The promo list
 * comes from a JSON text resource and is stored on the InternalAd component at the root. The
 * picture and close buttons sit below that root and capture a plain pointer to the component to
 * report a tap or a close. The picture gets no sprite here; the component only receives a
 * reference to it.
 */
#include "audio/other_audio_sources.h"
#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "monetisation/networks/internal_ad.h"
#include "platform/settings.h"
#include "scenes/prefabs.h"

namespace {

constexpr int INTERNAL_AD_SORT_ORDER = 900;  // above every screen and popup
constexpr float CLOSE_SIZE = 140.0f;
constexpr float MARGIN = 40.0f;

// The built-in promos. A store id that names a setting is that setting's value.
std::vector<PromoInfo> BuiltInPromos() {
  // A missing resource, or text that does not parse, gives an empty list, and the ad is still
  // built with it.
  std::vector<PromoInfo> promos;
  std::optional<std::string> text = LoadTextResource("InternalAd/PromoData");
  if (!text) return promos;
  std::optional<PromoJsonDatas> datas = PromoJsonDatas::FromJson(*text);
  if (!datas) return promos;
  for (const PromoJsonData& entry : datas->promoJsonDatas) {
    if (entry.marketUrlPath.empty() || entry.panelSpritePath.empty()) continue;
    PromoInfo promo;
    // The same string serves as key and as fallback, so an id that names no setting passes through
    // unchanged.
    promo.marketId = Settings::Get().String(entry.marketUrlPath, entry.marketUrlPath);
    promo.images.push_back(entry.panelSpritePath);
    promos.push_back(std::move(promo));
  }
  return promos;
}

}  // namespace

std::unique_ptr<GameObject> BuildInternalAd() {
  auto root = GameObject::Create("InternalAd");
  root->transform.Stretch();
  root->AddComponent<Canvas>()->sortOrder = INTERNAL_AD_SORT_ORDER;
  auto* view = root->AddComponent<InternalAd>();
  view->promos = BuiltInPromos();

  // Catches every tap around the picture, so nothing below reacts while the ad is up.
  GameObject* backdrop = root->CreateChild("Backdrop");
  backdrop->transform.Stretch();
  backdrop->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.85f};

  GameObject* picture = root->CreateChild("Picture");
  picture->transform.Stretch(MARGIN, MARGIN, MARGIN, MARGIN);
  auto* image = picture->AddComponent<Image>();
  image->preserveAspect = true;
  view->whiteImage = image;
  picture->AddComponent<Button>()->onClick.AddListener([view] { view->OnClicked(); });

  GameObject* close = root->CreateChild("Close");
  // Anchor and pivot both sit in the top right corner, so the button covers 40 to 180 units in
  // from the top and right edges.
  close->transform.anchorMin = close->transform.anchorMax = {1.0f, 1.0f};
  close->transform.pivot = {1.0f, 1.0f};
  close->transform.anchoredPosition = {-MARGIN, -MARGIN};
  close->transform.sizeDelta = {CLOSE_SIZE, CLOSE_SIZE};
  close->AddComponent<Image>()->sprite = Assets::Sprite("button.close");
  close->AddComponent<Button>()->onClick.AddListener([view] {
    if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
    view->OnClose();
  });
  return root;
}
