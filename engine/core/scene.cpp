/*
 * Takes ownership of a root object and, outside a build, joins it to the world if this scene is
 * the active one.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> root) {
  GameObject* raw = root.get();
  raw->parent_ = nullptr;
  roots_.push_back(std::move(root));
  if (!building_ && Engine::Exists() && &Engine::Get().ActiveScene() == this && !raw->IsLive()) {
    Engine::Get().Join(raw);
  }
  return raw;
}
