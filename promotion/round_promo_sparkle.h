#pragma once
// The sparkle over the round promo icon: restarted from its first frame, or hidden.

#include "engine/core/object.h"

class Animator;
class Image;

class RoundPromoSparkle : public Component {
 public:
  Image* image = nullptr;
  Animator* anim = nullptr;

  void EnableSparkle();
  void DisableSparkle();
};
