#pragma once
// The more-apps panel: a sliding popup that the catalogue loader fills with one promo item per
// app. Opening it plays the more-apps voice prompt; closing it stops the prompt. Main thread.

#include "engine/core/app_scope.h"
#include "ui/slide_popup.h"

class MoreAppsPanel : public SlidePopup {
 public:
  static inline AppInstance<MoreAppsPanel> Instance;

  // The scrolled content that holds the promo items; laid out in rows of `columns` items of
  // `itemSize` (canvas units) with `spacing` between them, from the top, when the panel opens.
  // Its parent is the visible area: only the items wholly inside it are shown (and drawn).
  GameObject* itemParent = nullptr;
  Vector2 itemSize{400.0f, 225.0f};
  float spacing = 40.0f;
  int columns = 3;

  void Open() override;
  void Close(bool removeAll = false) override;
  void LayOutItems();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
