/*
 * Lays out the fixed skeleton of a canvas: a stretched root that carries the sort order and, below
 * it, an optional stretched picture.
 */
#include "engine/ui/canvas_builder.h"

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

GameObject* CreateCanvas(Scene& scene, const std::string& name, int sortOrder,
                         const std::string& backgroundSprite) {
  GameObject* root = scene.CreateRoot(name);
  root->transform.Stretch();
  root->AddComponent<Canvas>()->sortOrder = sortOrder;
  // With an empty name there is no "Background" child, so callers can't count on one.
  if (!backgroundSprite.empty()) {
    GameObject* background = root->CreateChild("Background");
    background->transform.Stretch();
    background->AddComponent<Image>()->sprite = Assets::Sprite(backgroundSprite);
  }
  return root;
}
