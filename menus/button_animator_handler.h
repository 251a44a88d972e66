#pragma once
// The parental gate: a popup with one button that must be held until its fill animation
// completes. OpenButtonHandler(callback) speaks the gate's prompt and opens it; the callback
// gets true once after a completed hold, false once when the gate's close button is pressed,
// and nothing when the app is paused or resumed meanwhile (the gate just closes). The gate is
// not listed with the open panels, so the back key's close-all leaves it open.
//
// The hold button's controller has the bool "OnHold"; while it is true the "Hold" clip fills
// `fillImage` and calls ButtonAnimatorCallback::OnComplete at its end. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/ui/event_handlers.h"
#include "menus/custom_button.h"
#include "ui/slide_popup.h"

#include <functional>

class ButtonAnimatorHandler : public SlidePopup {
 public:
  static inline AppInstance<ButtonAnimatorHandler> Instance;

  Animator* buttonAnim = nullptr;
  std::function<void(bool)> isCompleted;
  Image* fillImage = nullptr;

  virtual void OpenButtonHandler(std::function<void(bool)> completed);

  // The gate of the running app: `done` gets true after a completed hold, false on close.
  // Without a gate in the scene the guarded action is refused: a child must not get through
  // by its absence. Without `speak` the gate says nothing: its caller has a prompt of its own
  // (the voice would be cut off by the gate's).
  static void OpenGate(std::function<void(bool completed)> done, bool speak = true);
  // Runs `leave` only after a completed hold.
  static void ThroughGate(std::function<void()> leave);
  void Open() override;
  // The close button: no answer but false.
  void Close(bool removeAll = false) override;
  // The hold has completed.
  void OnComplete();
  void ResetAnim();

  bool IsOpen() const { return open_; }

  static constexpr const char* HOLD_FLAG = "OnHold";

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  // Keeps the answer of a new opening.
  void Arm(std::function<void(bool)> completed);
  // Calls the answer of the current opening, at most once.
  void Answer(bool completed);
  bool open_ = false;
  bool answered_ = true;
};

// The hold button inside the gate.
class ButtonAnimator : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
};

// Receives the end of the hold animation.
class ButtonAnimatorCallback : public Component {
 public:
  void OnComplete();
};

// A control guarded by the gate: its action runs only after a completed hold.
class AnimatorButton : public CustomButton {
 public:
  void OnClickHandle() override;
  virtual void OnExecutionSuccess() {}
};
