#pragma once
// The popups that are open, in order of opening, so that the back key can close them all
// with one press. Holds references only; a popup that has been destroyed drops out.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <vector>

class SlidePopup;

class PanelCounter : public Component {
 public:
  static inline AppInstance<PanelCounter> Instance;

  std::vector<WeakRef<SlidePopup>> allPopUps;

  // Adds `pop` unless it is already listed.
  void AddPanel(SlidePopup* pop);
  void RemovePanel(SlidePopup* pop);
  // Closes every listed popup, first to last, then empties the list.
  void CloseAllPanels();
  bool Contains(const SlidePopup* pop) const;
  size_t Count() const;

 protected:
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
