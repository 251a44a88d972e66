#include "engine/assets/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_builder.h"
#include "engine/ui/image.h"
#include "foundation/dont_destroy.h"
#include "foundation/scene_delegates.h"
#include "promotion/promo_icon_manger.h"
#include "shell/load_scene_loading_bar.h"
#include "shell/my_login.h"

#include "engine/core/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "scenes/app_objects.h"
#include "scenes/main_buttons.h"
#include "scenes/popup_prefabs.h"
#include "scenes/promo_prefabs.h"
#include "scenes/scenes.h"
#include "scenes/ui_prefabs.h"
#include "shell/user_input.h"

namespace {

// Above the in-house ad (900) and the networks' full-screen ads (1000).
constexpr int GATE_SORT_ORDER = 1100;

// Objects that live for the whole process: the scene-load hub and the app's services.
void BuildAppObjects(Scene& scene) {
  GameObject* app = scene.CreateRoot("AppObjects");
  app->AddComponent<DontDestroy_SceneObject>();
  app->AddComponent<SceneDelegates>();
  BuildAppServices(app);
  app->AddComponent<UserInput>();
}

// The user-interface canvas that carries popups and dialogs over every scene.
void BuildPersistentCanvas(Scene& scene) {
  GameObject* canvas = CreateCanvas(scene, "Canvas", 10);
  // Over every scene's own canvas (sort order 10); popups over the buttons.
  canvas->AddComponent<DontDestroy_Canvas>();
  BuildMainButtons(canvas);
  BuildPopupLayer(canvas);
  // Cross-promotion over the buttons, beside the other popups.
  BuildPromoPanels(canvas->Find("Popups"), canvas->Find("MainButtons"),
                   canvas->GetComponentInChildren<PromoIconManger>(true));
  // The parental gate over everything, full-screen ads included: a tap on an ad's picture
  // asks for the hold on top of the ad.
  GameObject* gate = CreateCanvas(scene, "GateCanvas", GATE_SORT_ORDER);
  gate->AddComponent<DontDestroy_GateCanvas>();
  BuildParentalGate(gate);
}

void BuildLoadingScreen(Scene& scene) {
  GameObject* screen = CreateCanvas(scene, "LoadingScreen", 0, "background.main");
  GameObject* logo = screen->CreateChild("Logo");
  logo->transform.anchoredPosition = {0.0f, 80.0f};
  logo->transform.sizeDelta = {720.0f, 540.0f};
  auto* logoImage = logo->AddComponent<Image>();
  logoImage->sprite = Assets::Sprite("loading.logo");
  logoImage->preserveAspect = true;

  GameObject* bar = screen->CreateChild("LoadingBar");
  bar->transform.anchoredPosition = {0.0f, -360.0f};
  bar->transform.sizeDelta = {1200.0f, 60.0f};
  bar->AddComponent<Image>()->sprite = Assets::Sprite("progress.background");
  GameObject* fill = bar->CreateChild("Fill");
  fill->transform.pivot = {0.0f, 0.5f};
  fill->transform.sizeDelta = {0.0f, 0.0f};
  fill->AddComponent<Image>()->sprite = Assets::Sprite("progress.fill");
  auto* slider = bar->AddComponent<Slider>();
  slider->fillRect = fill;
  screen->AddComponent<LoadSceneLoadingBar>()->slider = slider;
}

}  // namespace

void BuildStartupScene(Scene& scene) {
  // The bootstrap comes first: everything after it reads the session it counts.
  scene.CreateRoot("MyLogin")->AddComponent<MyLogin>();
  BuildAppObjects(scene);
  BuildPersistentCanvas(scene);
  BuildLoadingScreen(scene);
}
