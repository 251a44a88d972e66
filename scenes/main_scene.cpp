#include "engine/scene.h"
#include "scenes/scenes.h"

void BuildMainScene(Scene& scene) {
  GameObject* screen = scene.CreateRoot("MainScreen");
  screen->CreateChild("VideoRow");
}
