#pragma once
// The visible part of the sandbox ad SDKs: a full-screen test ad clearly labelled with its
// network and "Test ad", and a banner strip at the top or bottom edge. Both are persistent
// objects on canvases above every screen. Main thread only.

#include <functional>
#include <string>

#include "engine/core/object.h"

struct SandboxAdScreenOptions {
  // Seconds until the close button appears; < 0: no close button.
  double closeButtonAfter = 2.0;
  // Whether the back key closes it.
  bool backKeyCloses = true;
  // Seconds after which it closes itself; <= 0: never.
  double closeItselfAfter = 0.0;
};

class SandboxAdScreen : public Component {
 public:
  // Covers the screen; `onClosed` runs once when it is closed (button, back key or timer).
  static SandboxAdScreen* Show(const std::string& network, const std::string& kind,
                               SandboxAdScreenOptions options, std::function<void()> onClosed);
  void Close();

 protected:
  void Update() override;

 private:
  SandboxAdScreenOptions options;
  std::function<void()> onClosed;
  GameObject* closeButton = nullptr;
  class Text* countdown = nullptr;
  double shownFor = 0.0;
  bool closed = false;
};

// A banner strip; destroying the returned object removes it.
GameObject* CreateSandboxBannerStrip(const std::string& network, bool top);
