#include "shell/load_scene_loading_bar.h"

#include "engine/core/scene.h"
#include "engine/ui/slider.h"
#include "foundation/app_constants.h"

void LoadSceneLoadingBar::Start() {
  StartRoutine("LoadIntro", LoadIntro());
}

Routine LoadSceneLoadingBar::LoadIntro() {
  slider->SetValue(0.0f);
  co_await NextFrame();
  auto load = SceneManager::LoadSceneAsync(AppConstants::INTROSCENE);
  load->allowSceneActivation = false;
  // While activation is held back the progress stops at 0.9: scale it so the bar fills up.
  while (load->progress < 0.9f) {
    slider->SetValue(load->progress * 1.1111112f);
    co_await NextFrame();
  }
  slider->SetValue(1.0f);
  slider->gameObject()->SetActive(false);
  load->allowSceneActivation = true;
}
