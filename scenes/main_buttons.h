#pragma once

class GameObject;

// The home screen's exit, rate-us, options and more-apps buttons, the back button and the
// option tray, under the persistent canvas (they outlive scene loads and set themselves up
// on every load of the main scene).
void BuildMainButtons(GameObject* canvas);
