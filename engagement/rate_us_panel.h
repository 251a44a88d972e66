#pragma once
// The sliding panel that asks for the rating. Its buttons: rate (OnRateUs), later (OnLater)
// and no thanks (OnDecline). Main thread only.

#include "engine/core/app_scope.h"
#include "ui/slide_popup.h"

class RateUsPanel : public SlidePopup {
 public:
  static inline AppInstance<RateUsPanel> Instance;

  void OnRateUs();
  // Later and decline end the flow and close the panel; both do nothing unless the panel is
  // open, so a stray call cannot end a flow that is not showing it.
  void OnLater();
  void OnDecline();
  // Listed with the open panels.
  bool IsOpen() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
