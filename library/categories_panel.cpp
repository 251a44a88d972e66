/*
 * Shows and hides the catalogue area through an animation flag and its object's active state.
 * Showing is immediate, while hiding clears the flag first and leaves a routine to deactivate the
 * object.
 */
#include "library/categories_panel.h"

#include "engine/anim/animator.h"

void CategoriesPanel::Awake() {
  Instance = this;
  animators = gameObject()->GetComponentsInChildren<Animator>(true);
}

void CategoriesPanel::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CategoriesPanel::Start() {
  if (animator != nullptr) animator->gameObject()->SetActive(false);
  ShowPanel();
}

void CategoriesPanel::ShowPanel() {
  // A hide begun under 0.1 s ago would otherwise still deactivate the area just shown.
  StopRoutine(SLOW_HIDE_ROUTINE);
  if (animator == nullptr) return;
  animator->gameObject()->SetActive(true);
  animator->SetBool(SHOW_FLAG, true);
}

void CategoriesPanel::HidePanel() {
  StopAllRoutines();
  StartRoutine(SLOW_HIDE_ROUTINE, SlowHidePanel());
}

Routine CategoriesPanel::SlowHidePanel() {
  if (animator == nullptr) co_return;
  animator->SetBool(SHOW_FLAG, false);
  co_await WaitForSeconds(0.1);
  // Checked again because the pointer may have changed during the wait.
  if (animator != nullptr) animator->gameObject()->SetActive(false);
}

bool CategoriesPanel::IsPanelShown() const {
  return animator != nullptr && animator->GetBool(SHOW_FLAG);
}

void CategoriesPanel::HideIfShown() {
  if (IsPanelShown()) animator->gameObject()->SetActive(false);
}
