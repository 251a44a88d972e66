#include "engine/canvas.h"
#include "engine/scene.h"
#include "scenes/scenes.h"
#include "scenes/video_prefabs.h"

void BuildMainScene(Scene& scene) {
  GameObject* screen = scene.CreateRoot("MainScreen");
  screen->AddComponent<Canvas>();
  BuildVideoCatalogue(screen);
  BuildVideoPreview(screen);
}
