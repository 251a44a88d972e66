#include "engagement/rate_us_process.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_builder.h"
#include "library/content_host_notice.h"
#include "scenes/player_screen.h"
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
  // Decides at every load of the main scene whether the rate-us button shows.
  screen->CreateChild("RateUsProcess")->AddComponent<RateUsProcess>();
  // Says so when videos have nowhere to come from.
  screen->CreateChild("ContentHostCheck")->AddComponent<ContentHostCheck>();
  // Over the home screen; the persistent canvas (popups, main buttons) stays above both.
  GameObject* player = scene.CreateRoot("PlayerCanvas");
  player->AddComponent<Canvas>();
  BuildPlayerScreen(player);
}
