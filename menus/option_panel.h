#pragma once
// The option tray of the home screen, driven through one integer animation parameter,
// "PanelPos": 0 shows the tray open, any other value closed (1 closed by the user, 3 the
// position set when the main scene loads, 4 a further closed position). Lives on the
// persistent canvas; the last one created is Instance. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <string>

class Animator;

class OptionPanel : public Component {
 public:
  static inline AppInstance<OptionPanel> Instance;
  static inline const std::string PANEL_POS = "PanelPos";

  Animator* anim = nullptr;
  // The tray's own object (kept for the scene; nothing reads it).
  GameObject* mainPanel = nullptr;

  // Opens the tray from any closed position; closes it when open.
  void TogglePanel();
  bool IsTrayOpen() const;
  // The main-scene position.
  void ShowPanel();
  void HidePanel();
  void HidePanel2();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetPanelPos(int value);
};
