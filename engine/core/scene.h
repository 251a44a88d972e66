#pragma once
// Scenes and prefabs, both built by named C++ builder functions. Loading replaces the active
// scene at the end of the frame; objects marked DontDestroyOnLoad carry over.

#include "engine/core/event.h"
#include "engine/core/object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene {
 public:
  explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}

  std::string name;

  // Adds a root object; during a build it joins the world when the build is done.
  GameObject* AddRoot(std::unique_ptr<GameObject> root);
  GameObject* CreateRoot(std::string rootName) {
    return AddRoot(GameObject::Create(std::move(rootName)));
  }
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

 private:
  friend class Engine;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool building_ = false;
};

// A background scene load. Progress runs to 0.9 while activation is held back, then to 1
// when the scene has replaced the active one.
class AsyncOperation {
 public:
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
  std::string sceneName;
};

using SceneBuilder = std::function<void(Scene&)>;

// A template object: a builder that makes a fresh copy each time.
using Prefab = std::function<std::unique_ptr<GameObject>()>;

namespace SceneManager {

void Register(const std::string& name, SceneBuilder builder);
bool IsRegistered(const std::string& name);
// Replaces the active scene at the end of this frame.
void LoadScene(const std::string& name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
Scene& GetActiveScene();
// Raised after a scene has loaded and its objects are awake and enabled, before they start.
Event<Scene&>& sceneLoaded();

}  // namespace SceneManager

// Builds a copy of `prefab` under `parent` (the active scene's root when null); it joins the
// world at once: Awake and OnEnable run before this returns.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
