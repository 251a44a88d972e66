#pragma once
// The pieces every popup of the persistent canvas is made of, for builders outside the popup
// layer's own file: a frame (full-screen root, dimming backdrop, the centred sliding panel),
// texts and labelled buttons in the popups' style.

#include "engine/core/math.h"
#include "engine/ui/text.h"

#include <string>

class Animator;
class Button;
class GameObject;
class Image;

namespace PopupBuilders {

struct Frame {
  GameObject* root = nullptr;
  Image* backdrop = nullptr;
  GameObject* panel = nullptr;
  Animator* animator = nullptr;
};

// Named `name` under `parent`; the panel is `panelSize` canvas units, hidden below the screen
// until its animator plays "Open".
Frame BuildFrame(GameObject* parent, const std::string& name, Vector2 panelSize);
// A text in the popups' ink colour, `position` about the parent's centre.
Text* AddText(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
              const std::string& text, int fontSize, TextAnchor alignment);
// A button with a white bold label over `sprite`.
Button* AddLabelledButton(GameObject* parent, const std::string& name, const std::string& label,
                          Vector2 position, Vector2 size,
                          const std::string& sprite = "button.background");

}  // namespace PopupBuilders
