#pragma once
// A single promo popup: one picture of another app; a tap on it opens that app's store page.
// Main thread.

#include "engine/assets/texture.h"
#include "engine/core/app_scope.h"
#include "ui/slide_popup.h"

#include <string>

class PromoHandler : public SlidePopup {
 public:
  static inline AppInstance<PromoHandler> Instance;

  Image* image = nullptr;
  // The promoted app's store id.
  std::string url;

  // Opens the store for `url` as a promo.
  void OnClickHandle();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
