#pragma once
// Plays an AnimatorController on this object's subtree. Each animation step (after the
// delayed calls) it takes the first transition whose conditions hold (any-state transitions
// first), consuming the triggers it tested, then advances the current state by the frame's
// time times `speed`, writes the animated properties, and calls the events whose times it
// passed. State and parameters survive disabling; Rebind resets them and puts every animated
// property back to the value it had when first bound.

#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;
  // Seconds of the animation's time between two samples; 0 samples every frame. The time in
  // between is saved up, so the animation keeps its pace at the lower rate (decorations that
  // need not be smooth, and so are drawn again less often).
  float stepInterval = 0.0f;

  void SetController(AnimatorController controller);
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Switches to a state at once, at a normalized time (0 = its start).
  void Play(const std::string& stateName, float normalizedTime = 0.0f);
  // Back to the default state at its start, parameters at their defaults, animated
  // properties at their first-bound values.
  void Rebind();

  const std::string& GetCurrentStateName() const { return current_; }
  bool IsInState(const std::string& stateName) const { return current_ == stateName; }
  // Whether the current state's clip has this name.
  bool IsClipPlaying(const std::string& clipName) const;
  // Seconds into the current state divided by its clip's length (past 1 once a clip that
  // does not loop has ended; counts loops for one that does).
  float GetNormalizedTime() const;

  // Calls `callback` whenever a clip named `clipName` passes `time` seconds (its end included).
  void AddEvent(const std::string& clipName, float time, std::function<void()> callback);
  void RemoveAllEvents() { events_.clear(); }

  // One step of `deltaTime` seconds; the animation step calls it.
  void Step(float deltaTime);
  // Seconds of the animation's time until a step would change something: 0 while a clip
  // moves at every frame, the time left to the next step with a step interval, and infinity
  // when its clip has ended and holds its last values (a parameter set later is taken in the
  // step of the frame that sets it). While every track of a state with no way out holds
  // still (a bird waiting off screen for its next flight), the time until one moves again,
  // the clip loops or an event of it is due.
  float SecondsToNextStep() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Binding {
    WeakRef<GameObject> target;
    AnimatedProperty property;
    float initial;
  };
  struct ClipEvent {
    std::string clip;
    float time;
    std::function<void()> callback;
  };

  const AnimatorState* CurrentState() const;
  void EnterState(const std::string& name, float normalizedTime);
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void Sample();
  void FireEvents(const AnimatorState& state, float from, float to);
  void BindAll();
  // Seconds on the clock the animator follows; the multiple of stepInterval it is in.
  double ClockTime() const;
  int64_t StepSlot() const;
  // Seconds of the animation's time for which the current state changes nothing (0: none).
  float RestSeconds(const AnimatorState& state) const;
  Binding* Bind(const std::string& path, AnimatedProperty property);
  float* Parameter(const std::string& name, const char* wanted);
  const float* Parameter(const std::string& name) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, float> parameters_;
  std::string current_;
  float stateTime_ = 0.0f;  // seconds into the current state
  float previousTime_ = 0.0f;
  float pendingTime_ = 0.0f;  // saved up towards the next step (stepInterval)
  int64_t lastSlot_ = -1;     // the multiple of stepInterval of the last step
  uint64_t stateSerial_ = 0;  // bumped on every state change
  bool allBound_ = false;
  bool entered_ = false;  // time-0 events of the current state are still due
  std::map<std::pair<std::string, AnimatedProperty>, Binding> bindings_;
  std::vector<ClipEvent> events_;
};
