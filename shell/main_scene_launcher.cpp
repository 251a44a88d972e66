#include "shell/main_scene_launcher.h"

#include "engine/core/scene.h"
#include "foundation/app_constants.h"
#include "foundation/scene_delegates.h"

void MainSceneLauncher::Start() {
  SceneDelegates::Instance->SubscribeMainScene(this, &MainSceneLauncher::Init);
  SceneManager::LoadScene(AppConstants::MAINSCENE);
}

void MainSceneLauncher::Init() {
  if (SceneDelegates::Instance)
    SceneDelegates::Instance->UnsubscribeMainScene(this, &MainSceneLauncher::Init);
}

// "IntroScene" is gone by the time "MainScene" reports its load, and a freed launcher must not
// stay in the list: it leaves with its object.
void MainSceneLauncher::OnDestroy() {
  Init();
}
