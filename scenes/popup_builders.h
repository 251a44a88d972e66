#pragma once
// The pieces every prefab of the persistent canvas and the home screen is made of: a popup
// frame (full-screen root, dimming backdrop, the centred sliding panel), pictures, texts and
// labelled buttons in the app's style. Each prefab family has its own file and builds on these.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string>

class Animator;

namespace PopupBuilders {

inline const Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color INK{0.24f, 0.16f, 0.36f, 1.0f};

struct Frame {
  GameObject* root = nullptr;
  Image* backdrop = nullptr;
  GameObject* panel = nullptr;
  Animator* animator = nullptr;
};

// Named `name` under `parent`; the panel is `panelSize` canvas units, hidden below the screen
// until its animator plays "Open".
Frame BuildFrame(GameObject* parent, const std::string& name, Vector2 panelSize,
                 const std::string& panelSprite = "popup.panel");
// The popup component of a frame, wired to its backdrop and animator.
template <typename Popup>
Popup* Attach(const Frame& frame) {
  auto* popup = frame.root->AddComponent<Popup>();
  popup->m_background = frame.backdrop;
  popup->animator = frame.animator;
  return popup;
}

// The headline at the top of a panel `panelSize` units large, and the close button in its
// top-right corner (a button's click first when `clickSound`).
void AddHeadline(GameObject* panel, Vector2 panelSize, const std::string& headline);
Button* AddCloseButton(GameObject* panel, Vector2 panelSize, bool clickSound);
// A popup in the settings' style: a frame with a headline, the popup component and a close
// button that closes it.
template <typename Popup>
Popup* BuildHeadedPopup(GameObject* parent, const std::string& name, const std::string& headline,
                        Vector2 panelSize, bool clickSound = false) {
  Frame parts = BuildFrame(parent, name, panelSize);
  AddHeadline(parts.panel, panelSize, headline);
  auto* popup = Attach<Popup>(parts);
  WeakRef<Popup> self(popup);
  AddCloseButton(parts.panel, panelSize, clickSound)->onClick.AddListener([self] {
    if (Popup* p = self.Get()) p->Close(false);
  });
  return popup;
}

// The dimming backdrop of a popup, filling `root` (it also keeps taps off the screen behind).
Image* AddBackdrop(GameObject* root);
// A child that fills `parent`, and one placed at `position` about an anchor point of the
// parent (its centre unless told).
GameObject* Stretched(GameObject* parent, const std::string& name);
GameObject* Placed(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                   Vector2 anchor = {0.5f, 0.5f});
Image* AddImage(GameObject* o, const std::string& sprite, Color color = WHITE, bool raycast = true);
// A text on `o` (taps pass through it), kept in the current language.
Text* AddText(GameObject* o, const std::string& text, int size, TextAnchor alignment,
              Color color = INK);
// A text in the popups' ink colour, `position` about the parent's centre.
Text* AddText(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
              const std::string& text, int fontSize, TextAnchor alignment);
// A button with a white bold label over `sprite`.
Button* AddLabelledButton(GameObject* parent, const std::string& name, const std::string& label,
                          Vector2 position, Vector2 size,
                          const std::string& sprite = "button.background");

// A long text of the assets by resource path ("Texts/FAQ"), in English without its final line
// break; empty (logged) when it cannot be read. Its Hindi is the resource PATH + HINDI_SUFFIX,
// which the text catalogue learns here, so that the text shows in either language.
std::string AssetText(const std::string& path);
inline const std::string HINDI_SUFFIX = ".hi";

}  // namespace PopupBuilders
