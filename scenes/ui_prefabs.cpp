#include "scenes/ui_prefabs.h"

#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_switch.h"
#include "engine/ui/text.h"
#include "foundation/watch_limit.h"
#include "menus/autoplay_slider.h"
#include "menus/background_music_slider.h"
#include "menus/button_animator_handler.h"
#include "menus/delay_animation.h"
#include "menus/info_panels.h"
#include "menus/settings_popup.h"
#include "menus/sounds_slider.h"
#include "menus/sparke_effects.h"
#include "scenes/engagement_prefabs.h"
#include "scenes/popup_builders.h"
#include "ui/dialog_box.h"
#include "ui/dialog_box_creator.h"
#include "ui/info_box.h"
#include "ui/panel_counter.h"
#include "ui/pop_up.h"

const std::string HELP_TEXT =
    "Tap a picture to watch its rhyme. The first tap downloads the video once; after that it "
    "plays offline, straight from this device.\n\n"
    "Music, sounds and autoplay are switched in Settings, in the menu at the top right; a "
    "grown-up holds a button to open it. Settings can also erase every downloaded video to "
    "free space, and limit watching to a number of minutes a day.";

namespace {

const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const Color INK{0.24f, 0.16f, 0.36f, 1.0f};

const char* const FAQ_TEXT =
    "How do downloads work?\n"
    "Each rhyme is downloaded the first time it is tapped and kept in the app's own storage. "
    "A small bar on the picture shows the progress.\n\n"
    "Do videos need the internet?\n"
    "Only for the first download. Downloaded rhymes play offline, anywhere.\n\n"
    "How do I free space?\n"
    "Open Settings from the menu (a grown-up holds a button to get there) and choose to erase "
    "all videos. They download again when tapped.\n\n"
    "What about ads?\n"
    "Ads are requested as child-directed and shown only between videos, never during one.";

const char* const LOVE_TEXT =
    "Thank you for singing along!\n\n"
    "We make these rhymes with love for little ones and the grown-ups beside them. If your "
    "child enjoys them, a kind rating helps other families find the app.";

GameObject* Stretched(GameObject* parent, const std::string& name) {
  GameObject* o = parent->CreateChild(name);
  o->transform.Stretch();
  return o;
}

GameObject* Placed(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
  GameObject* o = parent->CreateChild(name);
  o->transform.anchoredPosition = position;
  o->transform.sizeDelta = size;
  return o;
}

Image* AddImage(GameObject* o, const std::string& sprite, Color color = WHITE,
                bool raycast = true) {
  auto* image = o->AddComponent<Image>();
  if (!sprite.empty()) image->sprite = Assets::Sprite(sprite);
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

Text* AddText(GameObject* o, const std::string& text, int size, TextAnchor alignment,
              Color color = INK) {
  auto* label = o->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;
  return label;
}

Button* AddLabelledButton(GameObject* parent, const std::string& name, const std::string& label,
                          Vector2 position, Vector2 size,
                          const std::string& sprite = "button.background") {
  GameObject* o = Placed(parent, name, position, size);
  Image* picture = AddImage(o, sprite);
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = picture;
  if (!label.empty()) {
    GameObject* text = Stretched(o, "Text");
    AddText(text, label, 44, TextAnchor::MiddleCenter, WHITE)->bold = true;
  }
  return button;
}

// The sliding panel: hidden below the screen by default, "Open" brings it up, "Close" takes
// it down again.
std::shared_ptr<const AnimatorController> SlideController() {
  static std::shared_ptr<const AnimatorController> shared = [] {
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip hidden("Hidden");
    hidden.Add("", AnimatedProperty::PositionY, AnimationCurve({{0.0f, -1300.0f}}));
    AnimationClip open("Open");
    open.Add("", AnimatedProperty::PositionY,
             AnimationCurve({{0.0f, -1300.0f, Ease::EaseOut}, {0.35f, 0.0f}}));
    open.AddScale("", {{0.0f, {0.85f, 0.85f}}, {0.35f, {1.0f, 1.0f}}}, Ease::EaseOut);
    AnimationClip close("Close");
    close.Add("", AnimatedProperty::PositionY,
              AnimationCurve({{0.0f, 0.0f, Ease::EaseIn}, {0.3f, -1300.0f}}));
    controller->AddState("Hidden", hidden);
    controller->AddState("Open", open);
    controller->AddState("Close", close);
    return controller;
  }();
  return shared;
}

struct PopupParts {
  GameObject* root = nullptr;
  Image* backdrop = nullptr;
  GameObject* panel = nullptr;
  Animator* animator = nullptr;
};

// A popup: a full-screen root with a dimming backdrop (which also keeps taps off the screen
// behind) and a centred panel driven by the slide controller.
PopupParts BuildPopupFrame(GameObject* parent, const std::string& name, Vector2 panelSize,
                           const std::string& panelSprite = "popup.panel") {
  PopupParts parts;
  parts.root = Stretched(parent, name);
  GameObject* backdrop = Stretched(parts.root, "Backdrop");
  parts.backdrop = AddImage(backdrop, "", {10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.6f});
  parts.panel = Placed(parts.root, "Panel", {0.0f, 0.0f}, panelSize);
  AddImage(parts.panel, panelSprite);
  parts.animator = parts.panel->AddComponent<Animator>();
  parts.animator->SetController(SlideController());
  return parts;
}

template <typename Popup>
Popup* AttachPopup(const PopupParts& parts) {
  auto* popup = parts.root->AddComponent<Popup>();
  popup->m_background = parts.backdrop;
  popup->animator = parts.animator;
  return popup;
}

// A text panel with a headline, a body and a close button.
template <typename Panel>
void BuildTextPanel(GameObject* parent, const std::string& name, const std::string& title,
                    const std::string& body) {
  PopupParts parts = BuildPopupFrame(parent, name, {1500.0f, 960.0f});
  AddText(Placed(parts.panel, "Headline", {0.0f, 385.0f}, {1200.0f, 100.0f}), title, 60,
          TextAnchor::MiddleCenter)
      ->bold = true;
  AddText(Placed(parts.panel, "Body", {0.0f, -55.0f}, {1300.0f, 740.0f}), body, 32,
          TextAnchor::UpperLeft);
  auto* popup = AttachPopup<Panel>(parts);
  Button* close = AddLabelledButton(parts.panel, "CloseBtn", "", {690.0f, 420.0f}, {120.0f, 120.0f},
                                    "button.close");
  WeakRef<Panel> self(popup);
  close->onClick.AddListener([self] {
    if (Panel* p = self.Get()) p->Close(false);
  });
}

// The toast's "PopIn": grows in, stays about two seconds, shrinks away.
std::shared_ptr<const AnimatorController> ToastController() {
  auto controller = std::make_shared<AnimatorController>();
  AnimationClip popIn("PopIn");
  popIn.AddScale("",
                 {{0.0f, {0.0f, 0.0f}},
                  {0.2f, {1.08f, 1.08f}},
                  {0.3f, {1.0f, 1.0f}},
                  {2.2f, {1.0f, 1.0f}},
                  {2.5f, {0.0f, 0.0f}}},
                 Ease::EaseOut);
  controller->AddEmptyState("Hidden");
  controller->AddState("PopIn", popIn);
  controller->AddTrigger("PopIn");
  controller->AddAnyStateTransition("PopIn").WhenTrigger("PopIn");
  controller->AddTransition("PopIn", "Hidden").ExitTime(1.0f);
  return controller;
}

void BuildToast(GameObject* canvas) {
  GameObject* toast = canvas->CreateChild("Toast");
  toast->transform.anchorMin = toast->transform.anchorMax = {0.5f, 0.0f};
  toast->transform.anchoredPosition = {0.0f, 170.0f};
  toast->transform.sizeDelta = {1000.0f, 140.0f};
  toast->transform.localScale = {0.0f, 0.0f, 1.0f};
  AddImage(toast, "toast.background", WHITE, false);
  AddText(Stretched(toast, "Message"), "", 42, TextAnchor::MiddleCenter, WHITE);
  toast->AddComponent<Animator>()->SetController(ToastController());
  toast->AddComponent<PopUp>();
}

// The hold button: "OnHold" runs the "Hold" clip, which fills the ring over two seconds.
std::shared_ptr<const AnimatorController> HoldController() {
  auto controller = std::make_shared<AnimatorController>();
  AnimationClip hold("Hold");
  hold.Add("Fill", AnimatedProperty::FillAmount, AnimationCurve({{0.0f, 0.0f}, {2.0f, 1.0f}}));
  hold.AddScale("", {{0.0f, {1.0f, 1.0f}}, {0.15f, {0.92f, 0.92f}}, {2.0f, {0.92f, 0.92f}}});
  // Idle holds the ring empty, so a released hold shows no fill left over from its last step.
  AnimationClip idle("Idle");
  idle.Add("Fill", AnimatedProperty::FillAmount, AnimationCurve({{0.0f, 0.0f}}));
  controller->AddState("Idle", idle);
  controller->AddState("Hold", hold);
  controller->AddBool(ButtonAnimatorHandler::HOLD_FLAG, false);
  controller->AddTransition("Idle", "Hold").When(ButtonAnimatorHandler::HOLD_FLAG, true);
  controller->AddTransition("Hold", "Idle").When(ButtonAnimatorHandler::HOLD_FLAG, false);
  return controller;
}

void BuildParentalGate(GameObject* parent) {
  PopupParts parts = BuildPopupFrame(parent, "ParentalGate", {1100.0f, 760.0f});
  AddText(Placed(parts.panel, "Headline", {0.0f, 290.0f}, {1000.0f, 90.0f}), "Grown-ups only", 60,
          TextAnchor::MiddleCenter)
      ->bold = true;
  AddText(Placed(parts.panel, "Hint", {0.0f, 200.0f}, {1000.0f, 70.0f}),
          "Press and hold the button to continue", 38, TextAnchor::MiddleCenter);

  GameObject* hold = Placed(parts.panel, "HoldButton", {0.0f, -90.0f}, {320.0f, 320.0f});
  AddImage(hold, "gate.hold_button");
  GameObject* fill = Stretched(hold, "Fill");
  Image* ring = AddImage(fill, "gate.fill_ring", WHITE, false);
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = Image::RadialTop;
  ring->fillAmount = 0.0f;
  hold->AddComponent<ButtonAnimator>();
  auto* holdAnim = hold->AddComponent<Animator>();
  holdAnim->SetController(HoldController());
  auto* callback = hold->AddComponent<ButtonAnimatorCallback>();
  WeakRef<ButtonAnimatorCallback> callbackRef(callback);
  holdAnim->AddEvent("Hold", 2.0f, [callbackRef] {
    if (ButtonAnimatorCallback* c = callbackRef.Get()) c->OnComplete();
  });

  auto* gate = AttachPopup<ButtonAnimatorHandler>(parts);
  gate->buttonAnim = holdAnim;
  gate->fillImage = ring;
  Button* close = AddLabelledButton(parts.panel, "CloseBtn", "", {490.0f, 320.0f}, {120.0f, 120.0f},
                                    "button.close");
  WeakRef<ButtonAnimatorHandler> gateRef(gate);
  close->onClick.AddListener([gateRef] {
    if (ButtonAnimatorHandler* g = gateRef.Get()) g->Close(false);
  });
}

// One row of the settings popup: a label on the left, a switch on the right that stores its
// setting through `Slider`.
template <typename Slider>
SpriteSwitch* BuildSettingsSwitch(GameObject* panel, const std::string& name,
                                  const std::string& label, float y) {
  AddText(Placed(panel, name + "Label", {-230.0f, y}, {560.0f, 100.0f}), label, 46,
          TextAnchor::MiddleLeft)
      ->bold = true;
  GameObject* o = Placed(panel, name, {330.0f, y}, {220.0f, 120.0f});
  Image* picture = AddImage(o, "switch.off");
  auto* sprite = o->AddComponent<SpriteSwitch>();
  sprite->background = picture;
  sprite->onSprite = Assets::Sprite("switch.on");
  sprite->offSprite = Assets::Sprite("switch.off");
  o->AddComponent<Slider>()->bg = sprite;
  return sprite;
}

void BuildSettingsPopup(GameObject* parent) {
  PopupParts parts = BuildPopupFrame(parent, "SettingsPopup", {1400.0f, 1040.0f});
  GameObject* panel = parts.panel;
  AddText(Placed(panel, "Headline", {0.0f, 440.0f}, {1000.0f, 100.0f}), "Settings", 64,
          TextAnchor::MiddleCenter)
      ->bold = true;
  auto* popup = AttachPopup<SettingsPopup>(parts);
  popup->_bgmusic =
      BuildSettingsSwitch<BackgroundMusicSlider>(panel, "MusicSwitch", "Music", 320.0f);
  popup->_sound = BuildSettingsSwitch<SoundsSlider>(panel, "SoundsSwitch", "Sounds", 195.0f);
  popup->_autoplay =
      BuildSettingsSwitch<AutoplaySlider>(panel, "AutoplaySwitch", "Autoplay", 70.0f);
  popup->storageText = AddText(Placed(panel, "StorageText", {0.0f, -40.0f}, {1100.0f, 70.0f}), "",
                               40, TextAnchor::MiddleCenter);

  WeakRef<SettingsPopup> self(popup);
  popup->watchLimitText =
      AddText(Placed(panel, "WatchLimitLabel", {0.0f, -125.0f}, {1200.0f, 70.0f}),
              SettingsPopup::WATCH_LIMIT_HEADLINE, 40, TextAnchor::MiddleCenter);
  popup->watchLimitText->bold = true;
  const auto& choices = WatchLimit::CHOICES;
  for (size_t i = 0; i < choices.size(); ++i) {
    int32_t minutes = choices[i];
    std::string label = minutes == 0 ? "Off" : std::to_string(minutes) + " min";
    float x = (static_cast<float>(i) - static_cast<float>(choices.size() - 1) / 2.0f) * 230.0f;
    Button* choice = AddLabelledButton(panel, "WatchLimit" + std::to_string(minutes), label,
                                       {x, -215.0f}, {210.0f, 110.0f}, "button.background_alt");
    choice->onClick.AddListener([self, minutes] {
      if (SettingsPopup* p = self.Get()) p->SetWatchLimit(minutes);
    });
    popup->watchLimitButtons.push_back({minutes, choice->GetComponent<Image>()});
  }
  popup->selectedSprite = Assets::Sprite("button.background");
  popup->unselectedSprite = Assets::Sprite("button.background_alt");

  AddLabelledButton(panel, "EraseVideosButton", "Erase all videos", {-280.0f, -355.0f},
                    {500.0f, 120.0f}, "button.background_alt")
      ->onClick.AddListener([self] {
        if (SettingsPopup* p = self.Get()) p->DeleteAllVideos();
      });
  AddLabelledButton(panel, "PrivacyButton", "Privacy policy", {280.0f, -355.0f}, {500.0f, 120.0f})
      ->onClick.AddListener([self] {
        if (SettingsPopup* p = self.Get()) p->Privacy();
      });
  popup->versionText = AddText(Placed(panel, "VersionText", {470.0f, -470.0f}, {360.0f, 50.0f}), "",
                               30, TextAnchor::MiddleRight);
  Button* close =
      AddLabelledButton(panel, "CloseBtn", "", {640.0f, 460.0f}, {120.0f, 120.0f}, "button.close");
  close->onClick.AddListener([self] {
    if (SettingsPopup* p = self.Get()) p->Close(false);
  });
}

std::vector<DialogBoxTemplate> DialogTemplates() {
  return {
      {DialogBoxType::Info, "Info", Assets::Sprite("dialog.info")},
      {DialogBoxType::Settings, "Settings", Assets::Sprite("dialog.info")},
      {DialogBoxType::ParentalControls, "Grown-ups", Assets::Sprite("dialog.parental")},
      {DialogBoxType::Feedback, "Feedback", Assets::Sprite("dialog.feedback")},
      {DialogBoxType::Update, "Update", Assets::Sprite("dialog.update")},
  };
}

struct BoxParts {
  GameObject* box = nullptr;
  Text* headline = nullptr;
  Text* message = nullptr;
  Image* image = nullptr;
};

// What a dialog and an info box share: a backdrop, the box, headline, picture and message.
BoxParts BuildBoxFrame(GameObject* root, Image*& backdrop, Vector2 size) {
  BoxParts parts;
  backdrop = AddImage(Stretched(root, "Backdrop"), "",
                      {10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.6f});
  parts.box = Placed(root, "Box", {0.0f, 0.0f}, size);
  AddImage(parts.box, "popup.dialog");
  GameObject* headline =
      Placed(parts.box, "Headline", {0.0f, size.y / 2.0f - 80.0f}, {size.x - 200.0f, 90.0f});
  parts.headline = AddText(headline, "", 58, TextAnchor::MiddleCenter);
  parts.headline->bold = true;
  GameObject* picture =
      Placed(parts.box, "Picture", {-size.x / 2.0f + 300.0f, 20.0f}, {450.0f, 450.0f});
  parts.image = AddImage(picture, "app.icon", WHITE, false);
  parts.image->preserveAspect = true;
  GameObject* message = Placed(parts.box, "Message", {220.0f, 20.0f}, {size.x - 640.0f, 420.0f});
  parts.message = AddText(message, "", 40, TextAnchor::MiddleLeft);
  return parts;
}

}  // namespace

std::shared_ptr<const AnimatorController> PopupSlideController() {
  return SlideController();
}

std::unique_ptr<GameObject> BuildDialogBoxModel() {
  auto root = GameObject::Create("DialogBox");
  root->transform.Stretch();
  Image* backdrop = nullptr;
  BoxParts parts = BuildBoxFrame(root.get(), backdrop, {1400.0f, 800.0f});
  float y = -300.0f;
  Button* b1 = AddLabelledButton(parts.box, "Button1", "Yes", {-230.0f, y}, {380.0f, 130.0f});
  Button* b2 = AddLabelledButton(parts.box, "Button2", "No", {230.0f, y}, {380.0f, 130.0f},
                                 "button.background_alt");
  Button* solo = AddLabelledButton(parts.box, "Button1_Solo", "OK", {0.0f, y}, {420.0f, 130.0f});
  Button* close = AddLabelledButton(parts.box, "CloseBtn", "", {640.0f, 340.0f}, {120.0f, 120.0f},
                                    "button.close");
  for (Button* b : {b1, b2, solo, close}) b->gameObject()->SetActive(false);
  auto* box = root->AddComponent<DialogBox>();
  box->m_background = backdrop;
  box->Button1 = b1;
  box->Button2 = b2;
  box->Button1_Solo = solo;
  box->CloseBtn = close;
  box->messageBody = parts.message;
  box->headlineText = parts.headline;
  box->image = parts.image;
  box->headlineObj = parts.headline->gameObject();
  box->imageObj = parts.image->gameObject();
  return root;
}

std::unique_ptr<GameObject> BuildInfoBoxModel() {
  auto root = GameObject::Create("InfoBox");
  root->transform.Stretch();
  Image* backdrop = nullptr;
  BoxParts parts = BuildBoxFrame(root.get(), backdrop, {1500.0f, 900.0f});
  parts.image->gameObject()->SetActive(false);
  parts.message->transform().anchoredPosition = {0.0f, 0.0f};
  parts.message->transform().sizeDelta = {1300.0f, 560.0f};
  parts.message->fontSize = 38;
  parts.message->alignment = TextAnchor::UpperLeft;
  auto* box = root->AddComponent<InfoBox>();
  box->m_background = backdrop;
  box->messageBody = parts.message;
  box->headlineText = parts.headline;
  box->image = parts.image;
  box->headlineObj = parts.headline->gameObject();
  box->imageObj = parts.image->gameObject();
  WeakRef<InfoBox> self(box);
  auto close = [self] {
    if (InfoBox* b = self.Get()) b->Close(false);
  };
  AddLabelledButton(parts.box, "OkBtn", "OK", {0.0f, -350.0f}, {420.0f, 120.0f})
      ->onClick.AddListener(close);
  AddLabelledButton(parts.box, "CloseBtn", "", {690.0f, 390.0f}, {120.0f, 120.0f}, "button.close")
      ->onClick.AddListener(close);
  return root;
}

void BuildPopupLayer(GameObject* canvas) {
  canvas->AddComponent<PanelCounter>();

  GameObject* popups = Stretched(canvas, "Popups");
  BuildTextPanel<FAQPanel>(popups, "FAQPanel", "Questions from parents", FAQ_TEXT);
  BuildTextPanel<LovePanel>(popups, "LovePanel", "Made with love", LOVE_TEXT);
  BuildSettingsPopup(popups);
  BuildEngagementPanels(popups);
  BuildParentalGate(popups);

  GameObject* dialogs = Stretched(canvas, "Dialogs");
  auto* creator = canvas->AddComponent<DialogBoxCreator>();
  creator->panel = dialogs;
  creator->dialogBoxModel = BuildDialogBoxModel;
  creator->infoBoxModel = BuildInfoBoxModel;
  creator->dialogBoxTemplates = DialogTemplates();

  BuildToast(canvas);
}

namespace {

// The drifting decorations move a few pixels at a time, 20 (birds) and 10 (clouds) times a
// second: smooth enough for something drifting past, and the sky is drawn again that often
// rather than every frame.
constexpr float BIRD_STEP_SECONDS = 1.0f / 20.0f;
constexpr float CLOUD_STEP_SECONDS = 1.0f / 10.0f;

// Drifting across the sky: the whole width in `seconds`, then off screen for the rest of
// the loop.
std::shared_ptr<const AnimatorController> FloatingController(float y, float seconds, float loop,
                                                             bool flaps) {
  auto controller = std::make_shared<AnimatorController>();
  auto drift = [&](const char* name, float from, float to) {
    AnimationClip clip(name, true);
    clip.length = loop;
    clip.Add("", AnimatedProperty::PositionX, AnimationCurve({{0.0f, from}, {seconds, to}}));
    clip.Add("", AnimatedProperty::PositionY,
             AnimationCurve({{0.0f, y, Ease::EaseInOut},
                             {seconds / 2.0f, y + 40.0f, Ease::EaseInOut},
                             {seconds, y}}));
    if (flaps) {
      std::vector<Keyframe> up;
      std::vector<Keyframe> down;
      for (float t = 0.0f; t <= loop; t += 0.25f) {
        bool on = static_cast<int>(t / 0.25f + 0.5f) % 2 == 0;
        up.push_back({t, on ? 1.0f : 0.0f, Ease::Constant});
        down.push_back({t, on ? 0.0f : 1.0f, Ease::Constant});
      }
      clip.Add("WingUp", AnimatedProperty::Active, AnimationCurve(up));
      clip.Add("WingDown", AnimatedProperty::Active, AnimationCurve(down));
    }
    return clip;
  };
  controller->AddEmptyState("Idle");
  controller->AddState(DelayAnimation::FLOATING_LEFT,
                       drift(DelayAnimation::FLOATING_LEFT, 1150.0f, -1150.0f));
  controller->AddState(DelayAnimation::FLOATING_RIGHT,
                       drift(DelayAnimation::FLOATING_RIGHT, -1150.0f, 1150.0f));
  return controller;
}

std::unique_ptr<GameObject> BuildStar() {
  static const char* const colours[] = {"effect.star.yellow", "effect.star.pink",
                                        "effect.star.blue"};
  static int next = 0;
  auto star = GameObject::Create("Star");
  star->transform.sizeDelta = {120.0f, 120.0f};
  auto* image = star->AddComponent<Image>();
  image->sprite = Assets::Sprite(colours[next++ % 3]);
  image->raycastTarget = false;
  AnimationClip burst("StarBurst");
  burst.AddScale("", {{0.0f, {0.2f, 0.2f}}, {0.25f, {1.4f, 1.4f}}, {0.6f, {0.9f, 0.9f}}},
                 Ease::EaseOut);
  burst.Add("", AnimatedProperty::Alpha,
            AnimationCurve({{0.0f, 1.0f}, {0.35f, 1.0f}, {0.6f, 0.0f}}));
  burst.Add("", AnimatedProperty::Active,
            AnimationCurve({{0.0f, 1.0f, Ease::Constant}, {0.6f, 0.0f}}));
  AnimatorController controller;
  controller.AddState("StarBurst", burst);
  star->AddComponent<Animator>()->SetController(std::move(controller));
  star->AddComponent<Sparkle>();
  return star;
}

void BuildCloud(GameObject* sky, int index, float y, float speedScale) {
  GameObject* cloud = Placed(sky, "Cloud" + std::to_string(index), {1150.0f, y}, {420.0f, 220.0f});
  AddImage(cloud, "cloud." + std::to_string(index));
  cloud->AddComponent<SparkleRect>();
  auto* animator = cloud->AddComponent<Animator>();
  animator->SetController(FloatingController(y, 45.0f, 60.0f, false));
  animator->stepInterval = CLOUD_STEP_SECONDS;
  auto* movement = cloud->AddComponent<CloudMovement>();
  movement->minDelay = 2.0f + static_cast<float>(index) * 4.0f;
  movement->maxDelay = 10.0f + static_cast<float>(index) * 6.0f;
  movement->minSpeed = 0.6f * speedScale;
  movement->maxSpeed = 1.2f * speedScale;
  movement->minScale = 0.6f;
  movement->maxScale = 1.1f;
}

void BuildBird(GameObject* sky, const std::string& colour, float y) {
  GameObject* bird = Placed(sky, "Bird_" + colour, {-1150.0f, y}, {160.0f, 128.0f});
  GameObject* up = Stretched(bird, "WingUp");
  AddImage(up, "bird." + colour + ".wing_up", WHITE, false);
  GameObject* down = Stretched(bird, "WingDown");
  AddImage(down, "bird." + colour + ".wing_down", WHITE, false);
  down->SetActive(false);
  auto* animator = bird->AddComponent<Animator>();
  animator->SetController(FloatingController(y, 14.0f, 24.0f, true));
  animator->stepInterval = BIRD_STEP_SECONDS;
  auto* movement = bird->AddComponent<BirdMovement>();
  movement->minDelay = 3.0f;
  movement->maxDelay = 12.0f;
  movement->minSpeed = 0.7f;
  movement->maxSpeed = 1.3f;
}

}  // namespace

void BuildDecorations(GameObject* screen) {
  GameObject* background = Stretched(screen, "Background");
  AddImage(background, "background.main");

  GameObject* sky = Stretched(screen, "Sky");
  BuildCloud(sky, 1, 380.0f, 1.0f);
  BuildCloud(sky, 2, 300.0f, 0.8f);
  BuildCloud(sky, 3, 440.0f, 1.2f);
  BuildBird(sky, "blue", 250.0f);
  BuildBird(sky, "red", 340.0f);

  GameObject* effects = screen->CreateChild("SparkeEffects");
  auto* sparkles = effects->AddComponent<SparkeEffects>();
  sparkles->starTemplate = BuildStar;
  sparkles->starParent = screen;
  sparkles->panels = {&background->transform};
  sparkles->audioSource = effects->AddComponent<AudioSource>();
  sparkles->sparkleClick = AudioClip::Load("sound.sparkle");
  sparkles->buttonClick = AudioClip::Load("sound.click");
}

GameObject* BuildHelpButton(GameObject* screen) {
  GameObject* help = screen->CreateChild("HelpButton");
  // Bottom right, clear of the main buttons in the other three corners.
  help->transform.anchorMin = help->transform.anchorMax = {1.0f, 0.0f};
  help->transform.anchoredPosition = {-110.0f, 110.0f};
  help->transform.sizeDelta = {140.0f, 140.0f};
  Image* picture = AddImage(help, "button.background");
  help->AddComponent<Button>()->targetGraphic = picture;
  AddText(Stretched(help, "Text"), "?", 80, TextAnchor::MiddleCenter, WHITE)->bold = true;
  help->AddComponent<HelpButton>()->message = HELP_TEXT;
  return help;
}

namespace PopupBuilders {

Frame BuildFrame(GameObject* parent, const std::string& name, Vector2 panelSize) {
  PopupParts parts = BuildPopupFrame(parent, name, panelSize);
  return {parts.root, parts.backdrop, parts.panel, parts.animator};
}

Text* AddText(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
              const std::string& text, int fontSize, TextAnchor alignment) {
  return ::AddText(Placed(parent, name, position, size), text, fontSize, alignment);
}

Button* AddLabelledButton(GameObject* parent, const std::string& name, const std::string& label,
                          Vector2 position, Vector2 size, const std::string& sprite) {
  return ::AddLabelledButton(parent, name, label, position, size, sprite);
}

}  // namespace PopupBuilders
