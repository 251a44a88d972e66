#pragma once
// The start-up scene's loading bar: loads "IntroScene" in the background with activation held
// back, shows the progress, then lets the scene replace the start-up scene.

#include "engine/core/object.h"

class Slider;

class LoadSceneLoadingBar : public Component {
 public:
  Slider* slider = nullptr;

 protected:
  void Start() override;

 private:
  Routine LoadIntro();
};
