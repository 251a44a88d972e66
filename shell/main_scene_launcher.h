#pragma once
// In "IntroScene": loads "MainScene" at once, and hooks the first main-scene load.

#include "engine/core/object.h"

class MainSceneLauncher : public Component {
 public:
  // Runs on the first load of "MainScene" and removes itself, so it runs once per launch.
  void Init();

 protected:
  void Start() override;
  void OnDestroy() override;
};
