#include "app/main_scene_launcher.h"
#include "engine/scene.h"
#include "scenes/scenes.h"

void BuildIntroScene(Scene& scene) { scene.CreateRoot("Launcher")->AddComponent<MainSceneLauncher>(); }
