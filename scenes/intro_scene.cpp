/*
 * Fills the intro scene with a single root object carrying MainSceneLauncher.
 */
#include "engine/core/scene.h"
#include "scenes/scenes.h"
#include "shell/main_scene_launcher.h"

void BuildIntroScene(Scene& scene) {
  scene.CreateRoot("Launcher")->AddComponent<MainSceneLauncher>();
}
