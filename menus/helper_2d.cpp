/*
 * Shows and hides a pointer object for the current hand. Awake copies a stored flag into firstRun,
 * ShowHelper tests that copy and writes "false" to the store for later runs.
 */
#include "menus/helper_2d.h"

#include "engine/run/trace.h"
#include "platform/platform.h"
#include "platform/prefs.h"

void Helper2D::SetInstance(Helper2D* helper) {
  // Setting the same hand again must not hide it, hence the comparison.
  if (_Instance && _Instance != helper) _Instance->HideHelper();
  _Instance = helper;
}

void Helper2D::Awake() {
  if (helperTransform) initialPos = helperTransform->anchoredPosition;
  firstRun = Services().prefs->GetString(FIRST_RUN_KEY, "true");
}

void Helper2D::OnDestroy() {
  // A newer hand may hold the place by now, and then keeps it.
  if (_Instance == this) _Instance = nullptr;
}

void Helper2D::ShowHelper(bool) {
  if (firstRun != "true") return;
  Services().prefs->SetString(FIRST_RUN_KEY, "false");
  if (helperTransform && helperTransform->gameObject()) {
    helperTransform->gameObject()->SetActive(true);
    Trace::Emit("pointer_shown", {{"target", gameObject()->name}});
  }
}

void Helper2D::HideHelper() {
  if (helperTransform && helperTransform->gameObject())
    helperTransform->gameObject()->SetActive(false);
}
