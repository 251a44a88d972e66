#pragma once
// The handlers of the player's control buttons: each plays the click sound, then calls the
// player screen. The last one created is Instance.

#include "engine/core/object.h"

class Buttons : public Component {
 public:
  static inline Buttons* Instance = nullptr;

  void OnHomeButtonClicked();
  void OnLeftArrowClicked();
  void OnRightArrowClicked();
  void OnRandomVideoButtonClicked();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
