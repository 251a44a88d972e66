#pragma once
// The scene-load hub: raises AnyScene after every scene load, then MainScene when the loaded
// scene is "MainScene". Lives on a persistent object; the last one created is Instance.

#include "engine/core/app_scope.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <string>

class Scene;

class SceneDelegates : public Component {
 public:
  using OnSceneLoad = Delegate<>;
  static inline AppInstance<SceneDelegates> Instance;

  void SubscribeMainScene(const OnSceneLoad& handler) { MainScene.Subscribe(handler); }
  void UnsubscribeMainScene(const OnSceneLoad& handler) { MainScene.Unsubscribe(handler); }
  void SubscribeAnyScene(const OnSceneLoad& handler) { AnyScene.Subscribe(handler); }
  void UnsubscribeAnyScene(const OnSceneLoad& handler) { AnyScene.Unsubscribe(handler); }
  template <typename T>
  void SubscribeMainScene(T* object, void (T::*method)()) {
    SubscribeMainScene(OnSceneLoad::Bind(object, method));
  }
  template <typename T>
  void UnsubscribeMainScene(T* object, void (T::*method)()) {
    UnsubscribeMainScene(OnSceneLoad::Bind(object, method));
  }
  size_t MainSceneHandlerCount() const { return MainScene.Count(); }

  // The scene reported by the last load.
  std::string currentScene;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(Scene& scene);

  Event<> MainScene;
  Event<> AnyScene;
};
