#include "engine/canvas.h"
#include "engine/canvas_builder.h"
#include "engine/scene.h"
#include "scenes/player_screen.h"
#include "scenes/scenes.h"
#include "scenes/video_prefabs.h"

void BuildMainScene(Scene& scene) {
  GameObject* screen = CreateCanvas(scene, "MainScreen", 0, "background.main");
  BuildVideoCatalogue(screen);
  // Over the home screen; the persistent canvas (popups, main buttons) stays above both.
  GameObject* player = scene.CreateRoot("PlayerCanvas");
  player->AddComponent<Canvas>();
  BuildPlayerScreen(player);
}
