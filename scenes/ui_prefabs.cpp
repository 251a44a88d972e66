/*
 * Assembles the popup layer on one canvas: the panel counter first, then the popups, the dialogs
 * with their factory, and last the toast, directly under the canvas.
 */
#include "scenes/ui_prefabs.h"

#include "engine/core/object.h"
#include "scenes/engagement_prefabs.h"
#include "scenes/popup_builders.h"
#include "scenes/popup_prefabs.h"
#include "ui/panel_counter.h"

void BuildPopupLayer(GameObject* canvas) {
  canvas->AddComponent<PanelCounter>();

  GameObject* popups = PopupBuilders::Stretched(canvas, "Popups");
  BuildTextPanels(popups);
  BuildSettingsPopup(popups);
  BuildParentsCorner(popups);
  BuildEngagementPanels(popups);

  GameObject* dialogs = PopupBuilders::Stretched(canvas, "Dialogs");
  BuildDialogFactory(canvas, dialogs);

  BuildToast(canvas);
}
