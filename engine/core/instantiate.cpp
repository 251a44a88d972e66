/*
 * Builds a prefab's object and gives its ownership to the parent, or without one to the active
 * scene.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  auto object = prefab();
  if (!object) return nullptr;
  if (parent) return parent->AddChild(std::move(object));
  return Engine::Get().AddToActiveScene(std::move(object));
}
