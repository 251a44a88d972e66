/*
 * Builds the shared pieces of the app's popups by making child objects, placing them and adding
 * components to them. Stretched and Placed make the objects, the AddImage and AddText overloads
 * dress them, and the larger builders such as BuildFrame, AddLabelledButton and AddCloseButton are
 * put together from those. The frames share one slide controller, created on first use, while each
 * panel has an Animator of its own. AssetText stands apart: it loads a long text and registers its
 * translation, so that the returned string can be used as a label's text.
 */
#include "scenes/popup_builders.h"

#include "scenes/ui_prefabs.h"

#include "audio/other_audio_sources.h"
#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "foundation/localized_text.h"
#include "foundation/texts.h"

#include <memory>
#include <optional>

namespace PopupBuilders {

namespace {

// The sliding panel: hidden below the screen by default, "Open" brings it up, "Close" takes
// it down again.
std::shared_ptr<const AnimatorController> SlideController() {
  // The static is filled on the first call and then handed to each frame's animator. It is shared
  // as const, so one popup cannot change the motion of another; a popup that needs a different
  // slide needs its own controller.
  static std::shared_ptr<const AnimatorController> shared = [] {
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip hidden("Hidden");
    // Rest position is 0, the place BuildFrame gives the panel; -1300 is the parked position.
    // Hidden, the start of Open and the end of Close must agree on it, or the panel jumps between
    // states.
    hidden.Add("", AnimatedProperty::PositionY, AnimationCurve({{0.0f, -1300.0f}}));
    AnimationClip open("Open");
    open.Add("", AnimatedProperty::PositionY,
             AnimationCurve({{0.0f, -1300.0f, Ease::EaseOut}, {0.35f, 0.0f}}));
    open.AddScale("", {{0.0f, {0.85f, 0.85f}}, {0.35f, {1.0f, 1.0f}}}, Ease::EaseOut);
    AnimationClip close("Close");
    // Close starts from 0, where Open ends, and takes 0.3 s against the 0.35 s of Open.
    close.Add("", AnimatedProperty::PositionY,
              AnimationCurve({{0.0f, 0.0f, Ease::EaseIn}, {0.3f, -1300.0f}}));
    controller->AddState("Hidden", hidden);
    controller->AddState("Open", open);
    controller->AddState("Close", close);
    return controller;
  }();
  return shared;
}

}  // namespace

GameObject* Stretched(GameObject* parent, const std::string& name) {
  GameObject* o = parent->CreateChild(name);
  o->transform.Stretch();
  return o;
}

Image* AddBackdrop(GameObject* root) {
  return AddImage(Stretched(root, "Backdrop"), "",
                  {10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.78f});
}

GameObject* Placed(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                   Vector2 anchor) {
  GameObject* o = parent->CreateChild(name);
  // With both anchors on one point, sizeDelta is the object's whole size and anchoredPosition its
  // offset from that point. With separate anchors the size would be added to the span between
  // them.
  o->transform.anchorMin = o->transform.anchorMax = anchor;
  o->transform.anchoredPosition = position;
  o->transform.sizeDelta = size;
  return o;
}

Image* AddImage(GameObject* o, const std::string& sprite, Color color, bool raycast) {
  auto* image = o->AddComponent<Image>();
  // An empty name leaves the sprite unset, for pictures that are filled in later.
  if (!sprite.empty()) image->sprite = Assets::Sprite(sprite);
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

Text* AddText(GameObject* o, const std::string& text, int size, TextAnchor alignment, Color color) {
  auto* label = o->AddComponent<Text>();
  // Localize binds the label to its English text. An empty text skips this, which leaves the label
  // to the code that writes it later.
  if (!text.empty()) Localize(label, text);
  label->fontSize = size;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;
  return label;
}

Button* AddLabelledButton(GameObject* parent, const std::string& name, const std::string& label,
                          Vector2 position, Vector2 size, const std::string& sprite) {
  GameObject* o = Placed(parent, name, position, size);
  Image* picture = AddImage(o, sprite);
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = picture;
  // Without a label there is no Text child, so a caller that looks for the button's Text must pass
  // a label.
  if (!label.empty()) {
    GameObject* text = Stretched(o, "Text");
    AddText(text, label, 44, TextAnchor::MiddleCenter, WHITE)->bold = true;
  }
  return button;
}

Text* AddText(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
              const std::string& text, int fontSize, TextAnchor alignment) {
  return AddText(Placed(parent, name, position, size), text, fontSize, alignment);
}

// A popup: a full-screen root with a dimming backdrop (which also keeps taps off the screen
// behind) and a centred panel driven by the slide controller.
Frame BuildFrame(GameObject* parent, const std::string& name, Vector2 panelSize,
                 const std::string& panelSprite) {
  Frame parts;
  parts.root = Stretched(parent, name);
  // The backdrop is created before the panel so that the panel draws above it.
  parts.backdrop = AddBackdrop(parts.root);
  parts.panel = Placed(parts.root, "Panel", {0.0f, 0.0f}, panelSize);
  AddImage(parts.panel, panelSprite);
  parts.animator = parts.panel->AddComponent<Animator>();
  parts.animator->SetController(SlideController());
  return parts;
}

void AddHeadline(GameObject* panel, Vector2 panelSize, const std::string& headline) {
  // Measured from the panel's centre: a panel 1040 high puts the headline at 520 - 80 = 440.
  AddText(Placed(panel, "Headline", {0.0f, panelSize.y / 2.0f - 80.0f}, {1000.0f, 100.0f}),
          headline, 64, TextAnchor::MiddleCenter)
      ->bold = true;
}

Button* AddCloseButton(GameObject* panel, Vector2 panelSize, bool clickSound) {
  // The 120-unit button sits flush in the corner: on a 1400 by 1040 panel its centre is at (640,
  // 460), and its edges reach 700 and 520.
  Button* close = AddLabelledButton(panel, "CloseBtn", "",
                                    {panelSize.x / 2.0f - 60.0f, panelSize.y / 2.0f - 60.0f},
                                    {120.0f, 120.0f}, "button.close");
  if (clickSound) {
    close->onClick.AddListener([] {
      if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
    });
  }
  return close;
}

namespace {

// Gives an empty string when the resource cannot be loaded. Every trailing line break goes, so
// "abc\r\n\n" becomes "abc", but trailing spaces stay.
std::string LoadTrimmed(const std::string& path) {
  std::optional<std::string> text = LoadTextResource(path);
  if (!text) return "";
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  return *text;
}

}  // namespace

std::string AssetText(const std::string& path) {
  // The trimmed English is both what the catalogue is given and what the caller gets. Changing one
  // without the other would break the match with the Hindi.
  std::string english = LoadTrimmed(path);
  // The Hindi sits beside it as PATH.hi; the catalogue learns the pair.
  Texts::AddLongText(english, LoadTrimmed(path + HINDI_SUFFIX));
  return english;
}

}  // namespace PopupBuilders

// Lets code outside the namespace use the same controller as BuildFrame.
std::shared_ptr<const AnimatorController> PopupSlideController() {
  return PopupBuilders::SlideController();
}
