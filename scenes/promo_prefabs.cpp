/*
 * Builds the cross-promotion views from the popup pieces and connects their components by filling
 * in their public fields. BuildMoreAppsIcon comes first, because the icon it returns is passed to
 * BuildPromoPanels, which hands it on to the catalogue loader. The loader also receives
 * BuildPromoItem as the function that makes its items. The round promo and the promo popup take
 * their content from the built-in promo text instead, so RegisterPrefabs must have registered that
 * text before they are built. Popup listeners hold weak references, so a tap does nothing to a
 * popup that is gone.
 */
#include "scenes/promo_prefabs.h"

#include "audio/other_audio_sources.h"
#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "platform/settings.h"
#include "promotion/json_manager.h"
#include "promotion/more_apps_panel.h"
#include "promotion/other_apps_promo_ui_manger.h"
#include "promotion/promo_handler.h"
#include "promotion/promo_icon_manger.h"
#include "promotion/promo_records.h"
#include "promotion/round_promo.h"
#include "promotion/round_promo_panel.h"
#include "promotion/round_promo_sparkle.h"
#include "scenes/popup_builders.h"
#include "scenes/prefabs.h"
#include "scenes/ui_prefabs.h"

namespace {

using namespace PopupBuilders;

// A popup of the popup frame's make; `panel` is its sliding panel.
template <typename Popup>
Popup* BuildPopup(GameObject* parent, const std::string& name, Vector2 panelSize,
                  GameObject*& panel) {
  Frame frame = BuildFrame(parent, name, panelSize);
  // Attach returns just the component on the root, so the panel goes out by reference for the
  // caller to fill.
  panel = frame.panel;
  return Attach<Popup>(frame);
}

// Differs from the PopupBuilders function of the same name: it takes the position outright,
// connects the closing itself and plays no click sound.
template <typename Popup>
void AddCloseButton(GameObject* panel, Popup* popup, Vector2 position) {
  GameObject* close = Placed(panel, "CloseBtn", position, {120.0f, 120.0f});
  auto* button = close->AddComponent<Button>();
  button->targetGraphic = AddImage(close, "button.close");
  WeakRef<Popup> self(popup);
  button->onClick.AddListener([self] {
    if (Popup* p = self.Get()) p->Close(false);
  });
}

// The built-in promos as the round promo's rotation: each app's picture is its icon and its
// splash. A store id that names a setting is that setting's value.
std::vector<RoundPromoInfo> BuiltInRoundPromos() {
  // A text that is missing or does not parse gives an empty list, so callers must cope with having
  // no promos.
  std::vector<RoundPromoInfo> promos;
  std::optional<std::string> text = LoadTextResource("InternalAd/PromoData");
  if (!text) return promos;
  std::optional<PromoJsonDatas> datas = PromoJsonDatas::FromJson(*text);
  if (!datas) return promos;
  for (const PromoJsonData& entry : datas->promoJsonDatas) {
    // An entry needs both a store path and a picture; one that lacks either is skipped and the
    // rest still count.
    if (entry.marketUrlPath.empty() || entry.panelSpritePath.empty()) continue;
    RoundPromoInfo promo;
    // The path serves as both key and fallback, so one that names no setting is used as it stands.
    promo.marketId = Settings::Get().String(entry.marketUrlPath, entry.marketUrlPath);
    promo.iconSprite = Assets::Sprite(entry.panelSpritePath);
    promo.splashImage.push_back(promo.iconSprite);
    promos.push_back(std::move(promo));
  }
  return promos;
}

void BuildMoreAppsPanel(GameObject* popups, PromoIconManger* icon) {
  GameObject* panel = nullptr;
  auto* popup = BuildPopup<MoreAppsPanel>(popups, "MoreAppsPanel", {1500.0f, 960.0f}, panel);
  AddText(panel, "Headline", {0.0f, 385.0f}, {1200.0f, 100.0f}, "More apps for kids", 60,
          TextAnchor::MiddleCenter)
      ->bold = true;
  AddCloseButton(panel, popup, {690.0f, 420.0f});

  GameObject* view = Placed(panel, "Apps", {0.0f, -50.0f}, {1300.0f, 760.0f});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  GameObject* content = view->CreateChild("Content");
  // The content spans the full width of the view's top edge and hangs from its own top, so added
  // height grows downwards. A width delta of 0 keeps it as wide as the view, and its 760 units of
  // height equal the view's, so there is nothing to scroll at first.
  content->transform.anchorMin = {0.0f, 1.0f};
  content->transform.anchorMax = {1.0f, 1.0f};
  content->transform.pivot = {0.5f, 1.0f};
  content->transform.sizeDelta = {0.0f, 760.0f};
  scroll->content = content;
  popup->itemParent = content;

  // The loader sits on an object of its own beside the panel and fills the same content object
  // that the popup knows as itemParent.
  auto* loader = popups->CreateChild("JsonManager")->AddComponent<JsonManager>();
  loader->_PromoIconManger = icon;
  loader->ItemModel = BuildPromoItem;
  loader->ItemParent = content;
}

// The view lives in two places: its panel under `popups` and its round icon under `buttons`. The
// one RoundPromoPanel on the popup's root holds the pieces of both, and both sets of taps call it.
void BuildRoundPromo(GameObject* popups, GameObject* buttons) {
  GameObject* panel = nullptr;
  auto* popup = BuildPopup<RoundPromoPanel>(popups, "RoundPromoPanel", {1400.0f, 900.0f}, panel);
  AddCloseButton(panel, popup, {640.0f, 390.0f});
  GameObject* picture = Placed(panel, "MainImage", {0.0f, 30.0f}, {1120.0f, 630.0f});
  // No sprite yet. With preserveAspect, a picture of another shape is fitted inside the 1120 by
  // 630 box and not stretched to it.
  popup->mainImage = AddImage(picture, "");
  popup->mainImage->preserveAspect = true;
  auto* tap = picture->AddComponent<Button>();
  WeakRef<RoundPromoPanel> self(popup);
  tap->onClick.AddListener([self] {
    if (RoundPromoPanel* p = self.Get()) p->OnClickHandle();
  });
  GameObject* next = Placed(panel, "NextPicture", {0.0f, -380.0f}, {120.0f, 120.0f});
  auto* nextButton = next->AddComponent<Button>();
  nextButton->targetGraphic = AddImage(next, "button.next");
  nextButton->onClick.AddListener([self] {
    if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
    if (RoundPromoPanel* p = self.Get()) p->ScrollPromo();
  });
  popup->nextPicture = next;

  // The round icon: bottom left, beside the more-apps button.
  GameObject* icon =
      Placed(buttons, "RoundPromo", {300.0f, 110.0f}, {170.0f, 170.0f}, {0.0f, 0.0f});
  AddImage(icon, "button.background");
  GameObject* face = Placed(icon, "Icon", {0.0f, 0.0f}, {140.0f, 140.0f});
  popup->roundPromoImage = AddImage(face, "");
  popup->roundPromoImage->preserveAspect = true;
  auto* iconButton = face->AddComponent<Button>();
  iconButton->onClick.AddListener([self] {
    if (RoundPromoPanel* p = self.Get()) p->ShowPromo();
  });
  // Centred at 55 with a half size of 35, the sparkle reaches 90 from the face's centre and so
  // hangs 20 over the corner of the 140-unit face.
  GameObject* sparkleObject = Placed(face, "Sparkle", {55.0f, 55.0f}, {70.0f, 70.0f});
  auto* sparkle = sparkleObject->AddComponent<RoundPromoSparkle>();
  // Raycasts are off so that a tap on the sparkle still reaches the icon's button beneath it.
  sparkle->image = AddImage(sparkleObject, "effect.sparkle", WHITE, false);
  sparkle->anim = sparkleObject->AddComponent<Animator>();
  AnimatorController twinkle;
  AnimationClip clip("Twinkle");
  // Grows from 0.3 to 1.2 in 0.4 s, then shrinks to 0 by 0.8 s, so the sparkle ends the clip
  // invisible.
  clip.AddScale("", {{0.0f, {0.3f, 0.3f}}, {0.4f, {1.2f, 1.2f}}, {0.8f, {0.0f, 0.0f}}},
                Ease::EaseOut);
  twinkle.AddState("Twinkle", clip);
  sparkle->anim->SetController(std::move(twinkle));
  // A twinkle of a small sparkle needs no more steps than the drifting birds take.
  sparkle->anim->stepInterval = 1.0f / 20.0f;
  auto* zoom = icon->AddComponent<RoundPromo>();
  zoom->anim = icon->AddComponent<Animator>();
  popup->sparkleGO = sparkle;
  popup->allPromoData = BuiltInRoundPromos();
}

void BuildPromoPopup(GameObject* popups) {
  GameObject* panel = nullptr;
  auto* popup = BuildPopup<PromoHandler>(popups, "PromoPopup", {1400.0f, 900.0f}, panel);
  AddCloseButton(panel, popup, {640.0f, 390.0f});
  GameObject* picture = Placed(panel, "Picture", {0.0f, 0.0f}, {1200.0f, 675.0f});
  popup->image = AddImage(picture, "");
  popup->image->preserveAspect = true;
  std::vector<RoundPromoInfo> promos = BuiltInRoundPromos();
  // Shows the first usable promo only. With none, the picture has no sprite and `url` keeps the
  // component's initial value.
  if (!promos.empty()) {
    popup->image->sprite = promos.front().iconSprite;
    popup->url = promos.front().marketId;
  }
  WeakRef<PromoHandler> self(popup);
  picture->AddComponent<Button>()->onClick.AddListener([self] {
    if (PromoHandler* p = self.Get()) p->OnClickHandle();
  });
}

}  // namespace

PromoIconManger* BuildMoreAppsIcon(GameObject* root, std::function<void()> onClick) {
  GameObject* holder =
      Placed(root, "MoreAppsIcon", {110.0f, 110.0f}, {150.0f, 150.0f}, {0.0f, 0.0f});
  // The component sits on the holder and not on the button, so it stays on an active object when
  // the button below is switched off.
  auto* icon = holder->AddComponent<PromoIconManger>();
  GameObject* buttonObject = holder->CreateChild("MoreAppsButton");
  buttonObject->transform.Stretch();
  Image* frame = AddImage(buttonObject, "button.more_apps");
  auto* button = buttonObject->AddComponent<Button>();
  button->targetGraphic = frame;
  // Calling an empty std::function throws, so an empty one is never added as a listener.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  GameObject* thumbnail = Placed(buttonObject, "Thumbnail", {0.0f, 0.0f}, {96.0f, 96.0f});
  icon->Thumbnail = thumbnail->AddComponent<RawImage>();
  // The thumbnail covers the middle of the button and must let taps through to it.
  icon->Thumbnail->raycastTarget = false;
  // The button's own picture doubles as the default icon, so the thumbnail has something to show
  // before an app's picture is set.
  icon->DefaultIcon = Assets::Sprite("button.more_apps").texture;
  icon->Thumbnail->texture = icon->DefaultIcon;
  buttonObject->SetActive(false);
  return icon;
}

// `icon` matters to the more-apps panel's loader alone, and `buttons` to the round promo alone,
// whose icon goes there.
void BuildPromoPanels(GameObject* popups, GameObject* buttons, PromoIconManger* icon) {
  BuildMoreAppsPanel(popups, icon);
  BuildRoundPromo(popups, buttons);
  BuildPromoPopup(popups);
}

// The item has no parent yet and belongs to the caller, who must place it in the list.
std::unique_ptr<GameObject> BuildPromoItem() {
  auto item = GameObject::Create("PromoItem");
  item->transform.sizeDelta = {400.0f, 225.0f};
  Image* card = AddImage(item.get(), "button.background");
  auto* ui = item->AddComponent<OtherAppsPromoUIManger>();
  GameObject* picture = item->CreateChild("PromoImage");
  // Insets of 12 on each side leave a picture of 376 by 201 on the 400 by 225 card, whose rim
  // shows as a frame.
  picture->transform.Stretch(12.0f, 12.0f, 12.0f, 12.0f);
  ui->PromoImage = picture->AddComponent<RawImage>();
  ui->PromoImage->raycastTarget = false;
  ui->Button = item->AddComponent<Button>();
  ui->Button->targetGraphic = card;
  return item;
}
