#include "engine/canvas_builder.h"
#include "engine/scene.h"
#include "scenes/scenes.h"
#include "scenes/video_prefabs.h"

void BuildMainScene(Scene& scene) {
  GameObject* screen = CreateCanvas(scene, "MainScreen", 0, "background.main");
  BuildVideoCatalogue(screen);
  BuildVideoPreview(screen);
}
