#pragma once
// Birds and clouds that drift across the home screen: each enabling starts the animation at
// once, and the first run starts it again after a random delay, with a random direction and
// speed (and, for clouds, size). Main thread only.

#include "engine/anim/animator.h"
#include "engine/core/object.h"

class DelayAnimation : public Component {
 public:
  Animator* anim = nullptr;
  // Seconds.
  float minDelay = 0.0f;
  float maxDelay = 0.0f;
  float minSpeed = 1.0f;
  float maxSpeed = 1.0f;

  virtual void StartAnimation();

  static constexpr const char* FLOATING_LEFT = "FloatingLeft";
  static constexpr const char* FLOATING_RIGHT = "FloatingRight";

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Mirrored (x scale -1) when it flies right.
class BirdMovement : public DelayAnimation {
 public:
  void StartAnimation() override;
};

// Never mirrored; a random size each time.
class CloudMovement : public DelayAnimation {
 public:
  float minScale = 1.0f;
  float maxScale = 1.0f;
  void StartAnimation() override;
};
