#pragma once
// The UI's share of the frame: one instance per engine, registered on first use. Its input
// step drains the queued pointer, key and text events and dispatches them; its animation step
// advances animators and cross-fades. Freed (with every queued event and listener) when the
// engine goes. Main thread only; internal to the UI kit.

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_state.h"

#include <memory>
#include <vector>

class Animator;
class Graphic;

class UISystem {
 public:
  // The running engine's instance; nullptr (logged) when no engine exists.
  static UISystem* Get();
  // The instance if one exists, without creating it.
  static UISystem* Peek();

  InputState input;
  EventSystem events;
  Event<> backKey;
  // The window's close button (Input::PushCloseRequest); unheard, it quits.
  Event<> closeAsked;

  void AddAnimator(Animator* animator);
  void RemoveAnimator(Animator* animator);
  void AddFade(Graphic* graphic);

  void RunInputStep();
  void RunAnimationStep();

 private:
  // Seconds of real time after the last input during which frames keep coming.
  static constexpr double INPUT_SETTLE_SECONDS = 0.25;

  std::vector<WeakRef<Animator>> animators_;
  double lastInput_ = -1.0e9;  // unscaled time of the last input event
  std::vector<WeakRef<Graphic>> fades_;
};
