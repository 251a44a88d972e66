#pragma once
// The prefab families of the persistent canvas, one file each; BuildPopupLayer puts them
// together.

#include <memory>

class GameObject;

// The FAQ and love panels: a headline, a long text from the assets and a close button.
void BuildTextPanels(GameObject* popups);
// The settings popup: music, sounds and autoplay switches, storage, the watch limit, erase
// all videos, privacy page and version.
void BuildSettingsPopup(GameObject* popups);
// The parents' popups opened from the settings: choose the rhymes, ready for a trip (with
// download all), bedtime and the week at a glance.
void BuildParentsCorner(GameObject* popups);
// The hold-to-continue gate.
void BuildParentalGate(GameObject* popups);
// The toast at the bottom of the screen.
void BuildToast(GameObject* canvas);
// The dialog factory with its models and templates, on `canvas`, its boxes under `dialogs`.
void BuildDialogFactory(GameObject* canvas, GameObject* dialogs);
