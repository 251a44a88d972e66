#pragma once
// Builders of the popups, dialogs, toast and parental gate on the persistent canvas, and of
// the home screen's decorations and help button.

#include "engine/anim/animator_controller.h"
#include "engine/core/scene.h"

#include <string>

class GameObject;

// The popup layer: panel list, dialog factory with its models and templates, FAQ and love
// panels, the parental gate and the toast, as children of `canvas` (a persistent canvas root).
void BuildPopupLayer(GameObject* canvas);

// Background, drifting clouds and birds, and star bursts, first under `screen` (a canvas root).
void BuildDecorations(GameObject* screen);
// The "?" button that shows the help text.
GameObject* BuildHelpButton(GameObject* screen);

// The model objects that boxes are copied from.
std::unique_ptr<GameObject> BuildDialogBoxModel();
std::unique_ptr<GameObject> BuildInfoBoxModel();

// The sliding panel's controller ("Hidden", "Open", "Close") that every popup uses.
std::shared_ptr<const AnimatorController> PopupSlideController();
