/*
 * Relays the engine's scene-loaded event to two events of its own. `currentScene` is set before
 * either is raised, so handlers can already read the new name.
 */
#include "foundation/scene_delegates.h"

#include "engine/core/scene.h"
#include "foundation/app_constants.h"

void SceneDelegates::Awake() {
  Instance = this;
  SceneManager::sceneLoaded().Subscribe(this, &SceneDelegates::OnSceneLoaded);
}

void SceneDelegates::OnDestroy() {
  SceneManager::sceneLoaded().Unsubscribe(this, &SceneDelegates::OnSceneLoaded);
  if (Instance == this) Instance = nullptr;
}

void SceneDelegates::OnSceneLoaded(Scene& scene) {
  currentScene = scene.name;
  AnyScene.Invoke();
  if (currentScene == AppConstants::MAINSCENE) MainScene.Invoke();
}
