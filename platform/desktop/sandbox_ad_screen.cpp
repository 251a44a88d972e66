/*
 * Builds the visible test ads out of ordinary UI objects. Show assembles a backdrop, a labelled
 * panel and the optional countdown and close button, then returns the component that drives them.
 * From there Update counts unscaled time, reveals the button and watches for the back key or the
 * time limit. The button, the key and the limit all end in Close, which reports to the caller.
 */
#include "platform/desktop/sandbox_ad_screen.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"

namespace {

// Higher than the banner's order, so a full-screen ad also covers a banner strip.
constexpr int AD_SCREEN_SORT_ORDER = 1000;
constexpr int BANNER_SORT_ORDER = 950;
constexpr float BANNER_HEIGHT = 130.0f;
constexpr float CLOSE_SIZE = 140.0f;

GameObject* CreateRoot(const std::string& name, int sortOrder) {
  GameObject* root = Engine::Get().AddToActiveScene(GameObject::Create(name));
  // Keeps the ad through a scene change; it goes only when it is destroyed.
  DontDestroyOnLoad(root);
  root->transform.Stretch();
  root->AddComponent<Canvas>()->sortOrder = sortOrder;
  return root;
}

Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, int size) {
  GameObject* object = parent->CreateChild(name);
  object->transform.Stretch();
  auto* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  // Labels let taps through, so they cannot block what lies under them.
  label->raycastTarget = false;
  return label;
}

}  // namespace

SandboxAdScreen* SandboxAdScreen::Show(const std::string& network, const std::string& kind,
                                       SandboxAdScreenOptions options,
                                       std::function<void()> onClosed) {
  GameObject* root = CreateRoot("SandboxAd", AD_SCREEN_SORT_ORDER);
  auto* backdrop = root->AddComponent<Image>();
  backdrop->color = {0.12f, 0.16f, 0.30f, 1.0f};  // catches every tap below

  GameObject* panel = root->CreateChild("Panel");
  panel->transform.sizeDelta = {1200.0f, 600.0f};
  panel->AddComponent<Image>()->color = {0.95f, 0.95f, 0.98f, 1.0f};
  Text* title = AddLabel(panel, "Title", network + "\nTest ad", 90);
  title->color = {0.1f, 0.1f, 0.2f, 1.0f};
  title->bold = true;
  title->transform().Stretch(0, 200, 0, 0);
  Text* detail = AddLabel(panel, "Kind", kind, 48);
  detail->color = {0.3f, 0.3f, 0.4f, 1.0f};
  detail->transform().Stretch(0, 0, 0, 380);

  auto* screen = root->AddComponent<SandboxAdScreen>();
  screen->options = options;
  screen->onClosed = std::move(onClosed);
  // The label starts empty and gets its text in the first Update.
  if (options.closeItselfAfter > 0.0) {
    screen->countdown = AddLabel(panel, "Countdown", "", 40);
    screen->countdown->color = {0.3f, 0.3f, 0.4f, 1.0f};
    screen->countdown->transform().Stretch(0, 0, 0, 480);
  }
  // Three cases: -1 builds no button, 0 shows it at once, and 2 builds it inactive until Update
  // has counted two seconds.
  if (options.closeButtonAfter >= 0.0) {
    GameObject* close = root->CreateChild("Close");
    close->transform.anchorMin = close->transform.anchorMax = {1.0f, 1.0f};
    close->transform.pivot = {1.0f, 1.0f};
    close->transform.anchoredPosition = {-40.0f, -40.0f};
    close->transform.sizeDelta = {CLOSE_SIZE, CLOSE_SIZE};
    close->AddComponent<Image>()->sprite = Assets::Sprite("button.close");
    // The raw pointer is fine to hold here because the button is a child of the object that
    // carries the screen.
    close->AddComponent<Button>()->onClick.AddListener([screen] { screen->Close(); });
    close->SetActive(options.closeButtonAfter == 0.0);
    screen->closeButton = close;
  }
  return screen;
}

void SandboxAdScreen::Update() {
  if (closed) return;
  // Asks for another frame, as the screen has to change with time even when there is no input.
  Engine::Get().RequestFrameIn(0.1);  // the countdown and the close button's time
  shownFor += Time::unscaledDeltaTime();
  if (closeButton && !closeButton->ActiveSelf() && shownFor >= options.closeButtonAfter) {
    closeButton->SetActive(true);
  }
  if (countdown) {
    // Rounded up, so the text reaches 0 only when the time is over: 15 s with 0.2 s shown gives
    // 14.8, displayed as 15. An overshoot is held at 0.
    int left = static_cast<int>(std::ceil(options.closeItselfAfter - shownFor));
    countdown->text = "Closes in " + std::to_string(left > 0 ? left : 0) + " s";
  }
  if (options.backKeyCloses && Input::GetKeyDown(KeyCode::Escape)) {
    Close();
  } else if (options.closeItselfAfter > 0.0 && shownFor >= options.closeItselfAfter) {
    Close();
  }
}

void SandboxAdScreen::Close() {
  if (closed) return;
  // Set before the callback, so a second Close, even one made from inside onClosed, returns early
  // and onClosed runs once.
  closed = true;
  Destroy(gameObject());
  if (onClosed) onClosed();
}

GameObject* CreateSandboxBannerStrip(const std::string& network, bool top) {
  GameObject* root = CreateRoot("SandboxBanner", BANNER_SORT_ORDER);
  GameObject* strip = root->CreateChild("Strip");
  // Anchors and pivot share the y of the chosen edge, 1 for top and 0 for bottom, so the strip
  // spans the width and its height extends into the screen.
  strip->transform.anchorMin = {0.0f, top ? 1.0f : 0.0f};
  strip->transform.anchorMax = {1.0f, top ? 1.0f : 0.0f};
  strip->transform.pivot = {0.5f, top ? 1.0f : 0.0f};
  strip->transform.sizeDelta = {0.0f, BANNER_HEIGHT};
  strip->AddComponent<Image>()->color = {1.0f, 0.85f, 0.25f, 1.0f};
  Text* label = AddLabel(strip, "Label", network + " - Test ad banner", 48);
  label->color = {0.15f, 0.1f, 0.0f, 1.0f};
  return root;
}
