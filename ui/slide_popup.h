#pragma once
// The base of every panel that opens over the screens: it slides in by its animator's "Open"
// state over a dimmed backdrop and out again by "Close". Hidden, the panel's animator object
// is inactive, the backdrop disabled and the popup moved 3200 units to the right. Open
// registers it with PanelCounter so that the back key can close everything at once.
// Main thread only.

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

#include <vector>

class SlidePopup : public Component {
 public:
  // The backdrop's colour when fully shown.
  Color backgroundColor{10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.78f};
  // The full-screen backdrop behind the panel; may be absent.
  Image* m_background = nullptr;
  // The sliding panel's controller; its object is shown and hidden with the popup.
  Animator* animator = nullptr;
  RectTransform* rectTransform = nullptr;
  // Every controller below the popup, inactive ones included, gathered when created.
  std::vector<WeakRef<Animator>> animators;

  virtual void Open();
  virtual void Close(bool removeAll = false);
  // A name for the trace ("SettingsPopup").
  std::string PopupName() const;

  static constexpr double OPEN_DELAY = 0.2;
  static constexpr double CLOSE_DELAY = 0.3;
  static constexpr float BACKDROP_FADE_IN = 0.4f;
  static constexpr float BACKDROP_FADE_OUT = 0.2f;
  static constexpr float HIDDEN_OFFSET = 3200.0f;

 protected:
  // The creation step: gathers the controllers and hides the popup.
  void Awake() override;
  virtual Routine PopupOpen();
  virtual Routine RunPopupDestroy();

  // Backdrop colour set, drawn alpha from 0 to 1 over 0.4 s.
  void FadeBackdropIn();
  static void SetOffsets(RectTransform& rect, Vector2 offset);
  // While the popup shows: true at most once every `seconds` of unscaled time, for a popup
  // that keeps what it shows up to date.
  bool RefreshDue(double seconds);

 private:
  double nextRefresh_ = 0.0;
};
