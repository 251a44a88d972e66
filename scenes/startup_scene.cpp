#include "app/dont_destroy.h"
#include "app/load_scene_loading_bar.h"
#include "app/my_login.h"
#include "app/scene_delegates.h"
#include "app/user_input.h"
#include "engine/canvas.h"
#include "engine/scene.h"
#include "engine/slider.h"
#include "scenes/app_objects.h"
#include "scenes/main_buttons.h"
#include "scenes/scenes.h"
#include "scenes/ui_prefabs.h"

namespace {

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
  GameObject* canvas = scene.CreateRoot("Canvas");
  canvas->AddComponent<DontDestroy_Canvas>();
  // Over every scene's own canvas; popups over the buttons.
  canvas->AddComponent<Canvas>()->sortOrder = 10;
  BuildMainButtons(canvas);
  BuildPopupLayer(canvas);
}

void BuildLoadingScreen(Scene& scene) {
  GameObject* screen = scene.CreateRoot("LoadingScreen");
  GameObject* bar = screen->CreateChild("LoadingBar");
  bar->transform.anchoredPosition = {0.0f, -360.0f};
  bar->transform.sizeDelta = {1200.0f, 60.0f};
  GameObject* fill = bar->CreateChild("Fill");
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
