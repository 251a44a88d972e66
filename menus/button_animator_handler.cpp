/*
 * Runs a hold-to-confirm popup and hands its outcome to a stored callback. The callback is armed
 * first, then the popup opens; pressing the hold button sets an animator flag, releasing it clears
 * the flag and the fill, and the end of the animation comes back through OnComplete. While open_
 * tells whether a hold may count, answered_ limits the callback to one call per arming. The helper
 * components reach the popup through the shared Instance, which may be null.
 */
#include "menus/button_animator_handler.h"

#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"

void ButtonAnimatorHandler::Awake() {
  SlidePopup::Awake();
  Instance = this;
}

void ButtonAnimatorHandler::OnDestroy() {
  // A newer gate may have taken Instance in its Awake; destroying the older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void ButtonAnimatorHandler::OpenGate(std::function<void(bool completed)> done, bool speak) {
  if (!Instance) {
    Debug::LogWarning("no parental gate in this scene; the guarded action is refused");
    if (done) done(false);
    return;
  }
  if (speak) {
    Instance->OpenButtonHandler(std::move(done));
    return;
  }
  Instance->Arm(std::move(done));
  Instance->Open();
}

void ButtonAnimatorHandler::ThroughGate(std::function<void()> leave) {
  OpenGate([leave = std::move(leave)](bool completed) {
    if (completed && leave) leave();
  });
}

void ButtonAnimatorHandler::OpenButtonHandler(std::function<void(bool)> completed) {
  Arm(std::move(completed));
  if (Talker* talker = Talker::Instance()) talker->PlayOnParentalControlsOpened();
  Open();
}

void ButtonAnimatorHandler::Arm(std::function<void(bool)> completed) {
  isCompleted = std::move(completed);
  // Open does not clear this flag, so without arming, a gate already answered would call nobody.
  answered_ = false;
}

void ButtonAnimatorHandler::Open() {
  open_ = true;
  Trace::Emit("gate_opened");
  StartRoutine("PopupOpen", PopupOpen());
  ResetAnim();
}

void ButtonAnimatorHandler::Answer(bool completed) {
  if (answered_) return;
  // Set before the call, so a callback that closes the gate again is not called a second time.
  answered_ = true;
  if (isCompleted) {
    // The copy stays alive if the callback arms the gate anew and so replaces isCompleted while
    // running.
    auto callback = isCompleted;
    callback(completed);
  }
}

void ButtonAnimatorHandler::OnComplete() {
  if (!open_) {
    Debug::Log("gate hold completed while the gate is closed; ignored");
    ResetAnim();
    return;
  }
  // The animation may reach its end in the step right after a release: that is no hold.
  if (buttonAnim && !buttonAnim->GetBool(HOLD_FLAG)) return;
  // Cleared before the callback runs, so a Close from inside it traces no gate_closed.
  open_ = false;
  Trace::Emit("gate_completed");
  Answer(true);
  ResetAnim();
  SlidePopup::Close(false);
}

void ButtonAnimatorHandler::Close(bool) {
  if (Talker* talker = Talker::Instance()) talker->Stop();
  bool wasOpen = open_;
  open_ = false;
  // Must come before Answer(false), which sets answered_: "answer" is true when the callback is
  // still owed its false.
  if (wasOpen) Trace::Emit("gate_closed", {{"answer", !answered_}});
  Answer(false);
  ResetAnim();
  SlidePopup::Close(false);
}

void ButtonAnimatorHandler::OnApplicationPause(bool) {
  if (Talker* talker = Talker::Instance()) talker->Stop();
  // Closing a gate that is closed already would change nothing but could hide one that is
  // opened within the closing time.
  if (!open_ && !IsRoutineRunning("PopupOpen")) return;
  if (open_) Trace::Emit("gate_closed", {{"answer", false}});
  open_ = false;
  answered_ = true;  // the caller's pending action is dropped
  ResetAnim();
  SlidePopup::Close(false);
}

void ButtonAnimatorHandler::ResetAnim() {
  if (buttonAnim) buttonAnim->SetBool(HOLD_FLAG, false);
  if (fillImage) fillImage->fillAmount = 0.0f;
}

void ButtonAnimator::OnPointerDown(const PointerEventData&) {
  if (auto* audio = OtherAudioSources::Instance.Get()) audio->PlayAudio(audio->button);
  ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance;
  if (gate && gate->buttonAnim) gate->buttonAnim->SetBool(ButtonAnimatorHandler::HOLD_FLAG, true);
}

void ButtonAnimator::OnPointerUp(const PointerEventData&) {
  if (ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance) gate->ResetAnim();
}

void ButtonAnimatorCallback::OnComplete() {
  if (ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance) gate->OnComplete();
}

void AnimatorButton::OnClickHandle() {
  CustomButton::OnClickHandle();
  ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance;
  if (!gate) {
    Debug::LogWarning("no parental gate in the scene; the guarded action is not run");
    return;
  }
  // The button may be destroyed while the gate is open; the weak reference then gives null and the
  // action is dropped.
  WeakRef<AnimatorButton> self(this);
  gate->OpenButtonHandler([self](bool completed) {
    if (!completed) return;
    if (AnimatorButton* button = self.Get()) button->OnExecutionSuccess();
  });
}
