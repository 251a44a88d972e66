#pragma once
// The catalogue area of the main screen, shown and hidden with an animation when the player
// opens and closes. The animation flag "ShowPanel" tells whether it is shown.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <vector>

class Animator;

class CategoriesPanel : public Component {
 public:
  static inline AppInstance<CategoriesPanel> Instance;

  // The animation controller of the catalogue area; its object is what is shown and hidden.
  Animator* animator = nullptr;
  // Every animation controller below the panel, inactive ones included.
  std::vector<Animator*> animators;
  // True while the main screen shows its menus and catalogue, false while the player is up.
  // Written by the main buttons; read by the download to decide whether a voice prompt plays.
  bool isCategoryPanelShowing = true;

  void ShowPanel();
  // Clears "ShowPanel" and deactivates the catalogue area 0.1 s later (unless shown again).
  void HidePanel();
  bool IsPanelShown() const;
  // Deactivates the area at once if "ShowPanel" is set (the flag stays set).
  void HideIfShown();

  static constexpr const char* SHOW_FLAG = "ShowPanel";
  static constexpr const char* SLOW_HIDE_ROUTINE = "SlowHidePanel";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine SlowHidePanel();
};
