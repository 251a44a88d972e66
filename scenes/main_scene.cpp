#include "engine/canvas.h"
#include "engine/scene.h"
#include "scenes/scenes.h"
#include "scenes/ui_prefabs.h"
#include "scenes/video_prefabs.h"

void BuildMainScene(Scene& scene) {
  GameObject* screen = scene.CreateRoot("MainScreen");
  screen->AddComponent<Canvas>();
  // Drawn in this order: the decorated background under the row, the player over both.
  BuildDecorations(screen);
  BuildHelpButton(screen);
  BuildVideoCatalogue(screen);
  BuildVideoPreview(screen);
}
