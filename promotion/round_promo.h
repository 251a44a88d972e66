#pragma once
// The round promo icon's own animation: the flag "Zoom" flipped by the icon's animation events.

#include "engine/core/object.h"

class Animator;

class RoundPromo : public Component {
 public:
  Animator* anim = nullptr;

  void ZoomRoundPromo();
};
