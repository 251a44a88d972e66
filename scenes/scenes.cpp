#include "scenes/scenes.h"

#include "app/app_constants.h"
#include "engine/scene.h"

void RegisterScenes() {
  SceneManager::Register(STARTUP_SCENE, BuildStartupScene);
  SceneManager::Register(AppConstants::INTROSCENE, BuildIntroScene);
  SceneManager::Register(AppConstants::MAINSCENE, BuildMainScene);
}
