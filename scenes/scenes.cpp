/*
 * Registers prefabs and texts, then ties each scene name to the function that builds that scene.
 */
#include "scenes/scenes.h"

#include "engine/core/scene.h"
#include "foundation/app_constants.h"
#include "scenes/prefabs.h"

void RegisterScenes() {
  RegisterPrefabs();
  SceneManager::Register(STARTUP_SCENE, BuildStartupScene);
  SceneManager::Register(AppConstants::INTROSCENE, BuildIntroScene);
  SceneManager::Register(AppConstants::MAINSCENE, BuildMainScene);
}
