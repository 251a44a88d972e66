#pragma once
// The handlers of the player's control buttons: each plays the click sound, then calls the
// player screen. The last one created is Instance.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

class Buttons : public Component {
 public:
  static inline AppInstance<Buttons> Instance;

  void OnHomeButtonClicked();
  void OnLeftArrowClicked();
  void OnRightArrowClicked();
  void OnRandomVideoButtonClicked();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
