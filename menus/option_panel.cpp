/*
 * Moves the option tray by writing one integer to its Animator and reads the open state back from
 * there, keeping no copy. Every move goes through SetPanelPos. Without an Animator the tray counts
 * as closed and moves do nothing.
 */
#include "menus/option_panel.h"

#include "engine/anim/animator.h"
#include "engine/run/trace.h"
#include "foundation/scene_delegates.h"

void OptionPanel::Awake() {
  Instance = this;
}

void OptionPanel::Start() {
  if (SceneDelegates::Instance)
    SceneDelegates::Instance->SubscribeMainScene(this, &OptionPanel::ShowPanel);
}

void OptionPanel::OnDestroy() {
  if (SceneDelegates::Instance) {
    SceneDelegates::Instance->UnsubscribeMainScene(this, &OptionPanel::ShowPanel);
  }
  if (Instance == this) Instance = nullptr;
}

void OptionPanel::TogglePanel() {
  SetPanelPos(anim && anim->GetInteger(PANEL_POS) == 0 ? 1 : 0);
}

bool OptionPanel::IsTrayOpen() const {
  return anim && anim->GetInteger(PANEL_POS) == 0;
}

void OptionPanel::ShowPanel() {
  SetPanelPos(3);
}

void OptionPanel::HidePanel() {
  SetPanelPos(1);
}

void OptionPanel::HidePanel2() {
  SetPanelPos(4);
}

void OptionPanel::SetPanelPos(int value) {
  if (!anim) return;
  bool wasOpen = anim->GetInteger(PANEL_POS) == 0;
  anim->SetInteger(PANEL_POS, value);
  // Traces only a change between open and closed: 3 to 1 is silent, 0 to 1 is a closing.
  if (wasOpen != (value == 0)) Trace::Emit(value == 0 ? "tray_opened" : "tray_closed");
}
