#pragma once
// The in-house interstitial's view, a popup shown and hidden as a whole (it does not slide): a
// full-screen promo for one of the maker's other apps, picked at random from `promos` at each
// show. A tap on the picture asks for the parental gate, then opens the app's store page and
// leaves the view open; closing the
// view ends the ad. Survives scene loads. Main thread.

#include "engine/core/app_scope.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "promotion/promo_records.h"
#include "ui/slide_popup.h"

class InternalAd : public SlidePopup {
 public:
  // The last view created.
  static inline AppInstance<InternalAd> Instance;

  // Activates the view with a promo picked at random.
  void ShowAd();
  // Opens the store page of the promo on screen after a completed hold of the parental gate
  // (drawn over the view); the view stays.
  void OnClicked();
  // Hides the view and tells onClose; does nothing while the view is hidden, so one show ends
  // once however often its close is pressed.
  void OnClose();

  std::vector<PromoInfo> promos;
  Event<> onClose;
  // Index in `promos` of the promo on screen; -1 before the first show or with no promos.
  int32_t currentElement = -1;
  // The full-screen picture; the first picture of the promo on screen.
  Image* whiteImage = nullptr;

 protected:
  // Replaces the popup's own creation step: hides the popup backdrop, records Instance.
  void Awake() override;
  void OnDestroy() override;
};
