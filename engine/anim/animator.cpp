/*
 * Runs a state machine of clips on an object's subtree, with parameters of every kind kept as
 * floats in one map. Step is the centre: it binds the tracks, advances the state's time, samples
 * the clip into the objects, fires the events passed, then looks for a transition and samples
 * again if one was taken. EnterState is the one way into a state; it bumps stateSerial_, by which
 * FireEvents notices that a callback switched states. Read and Write alone tie a property to its
 * field, so a new AnimatedProperty needs a case in both.
 */
#include "engine/anim/animator.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Gives the value that Bind records and Rebind restores. Without a Graphic or Image it returns 1,
// which goes nowhere while the component is absent, because Write skips it too.
float Read(GameObject* o, AnimatedProperty property) {
  RectTransform& t = o->transform;
  Graphic* g = o->GetComponent<Graphic>();
  Image* image = o->GetComponent<Image>();
  switch (property) {
    case AnimatedProperty::PositionX:
      return t.anchoredPosition.x;
    case AnimatedProperty::PositionY:
      return t.anchoredPosition.y;
    case AnimatedProperty::ScaleX:
      return t.localScale.x;
    case AnimatedProperty::ScaleY:
      return t.localScale.y;
    case AnimatedProperty::Rotation:
      return t.localRotation;
    case AnimatedProperty::SizeX:
      return t.sizeDelta.x;
    case AnimatedProperty::SizeY:
      return t.sizeDelta.y;
    case AnimatedProperty::ColorR:
      return g ? g->color.r : 1.0f;
    case AnimatedProperty::ColorG:
      return g ? g->color.g : 1.0f;
    case AnimatedProperty::ColorB:
      return g ? g->color.b : 1.0f;
    case AnimatedProperty::Alpha:
      return g ? g->color.a : 1.0f;
    case AnimatedProperty::FillAmount:
      return image ? image->fillAmount : 1.0f;
    case AnimatedProperty::Active:
      return o->ActiveSelf() ? 1.0f : 0.0f;
  }
  return 0.0f;
}

// Looks the components up on each call, so one added after binding is animated from the next
// Sample on. Colours pass through as they are; only the fill is held to 0..1.
void Write(GameObject* o, AnimatedProperty property, float v) {
  RectTransform& t = o->transform;
  Graphic* g = o->GetComponent<Graphic>();
  Image* image = o->GetComponent<Image>();
  switch (property) {
    case AnimatedProperty::PositionX:
      t.anchoredPosition.x = v;
      break;
    case AnimatedProperty::PositionY:
      t.anchoredPosition.y = v;
      break;
    case AnimatedProperty::ScaleX:
      t.localScale.x = v;
      break;
    case AnimatedProperty::ScaleY:
      t.localScale.y = v;
      break;
    case AnimatedProperty::Rotation:
      t.localRotation = v;
      break;
    case AnimatedProperty::SizeX:
      t.sizeDelta.x = v;
      break;
    case AnimatedProperty::SizeY:
      t.sizeDelta.y = v;
      break;
    case AnimatedProperty::ColorR:
      if (g) g->color.r = v;
      break;
    case AnimatedProperty::ColorG:
      if (g) g->color.g = v;
      break;
    case AnimatedProperty::ColorB:
      if (g) g->color.b = v;
      break;
    case AnimatedProperty::Alpha:
      if (g) g->color.a = v;
      break;
    case AnimatedProperty::FillAmount:
      if (image) image->fillAmount = Mathf::Clamp01(v);
      break;
    case AnimatedProperty::Active:
      // Read gives 1 or 0 for this flag, so a restored value falls clearly on one side of the
      // threshold.
      o->SetActive(v >= 0.5f);
      break;
  }
}

}  // namespace

// The UI system is handed a raw pointer, which OnDestroy has to take back.
void Animator::Awake() {
  if (UISystem* ui = UISystem::Get()) ui->AddAnimator(this);
}

void Animator::OnDestroy() {
  if (UISystem* ui = UISystem::Peek()) ui->RemoveAnimator(this);
}

void Animator::SetController(AnimatorController controller) {
  SetController(std::make_shared<const AnimatorController>(std::move(controller)));
}

// Parameters and state start over, but events stay, since they are matched by clip name and not by
// controller. A null controller leaves current_ empty, and Step then returns at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  parameters_.clear();
  current_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->Parameters()) parameters_[p.name] = p.defaultValue;
  EnterState(controller_->DefaultState(), 0.0f);
}

// ---- parameters ----

float* Animator::Parameter(const std::string& name, const char* wanted) {
  // `wanted` only words the warning; the declared type is not compared, so SetBool on a float
  // parameter stores 1 or 0 in it.
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Debug::LogWarning("animator on '{}' has no {} parameter '{}'",
                      gameObject() ? gameObject()->name : "?", wanted, name);
    return nullptr;
  }
  return &it->second;
}

// The quiet lookup for the getters and ConditionsHold: a missing name gives null and each caller
// picks its own fallback.
const float* Animator::Parameter(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (float* p = Parameter(name, "bool")) *p = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  const float* p = Parameter(name);
  return p && *p != 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  // Floats hold whole numbers exactly only up to 16777216; 16777217 would be stored as 16777216.
  if (float* p = Parameter(name, "int")) *p = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  const float* p = Parameter(name);
  // Rounds to nearest, so a parameter holding 2.6 reads as 3.
  return p ? static_cast<int>(std::lround(*p)) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (float* p = Parameter(name, "float")) *p = value;
}
float Animator::GetFloat(const std::string& name) const {
  const float* p = Parameter(name);
  return p ? *p : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
  // Stays set over any number of steps until a transition that tests it is taken, or until
  // ResetTrigger, Rebind or a new controller clears it.
  if (float* p = Parameter(name, "trigger")) *p = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
  if (float* p = Parameter(name, "trigger")) *p = 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
  return parameters_.count(name) > 0;
}

// ---- states ----

const AnimatorState* Animator::CurrentState() const {
  // Looked up by name each time; the pointer is into the controller, so it must not outlive
  // controller_'s hold on it.
  return controller_ ? controller_->FindState(current_) : nullptr;
}

// Turns the normalized time into seconds: 0.5 of a 2 s clip starts at 1 s, and a state without a
// clip starts at 0. Both times are set equal so that no exit time seems to have been crossed on
// entry. Entering part-way leaves entered_ false, so events at time 0 are not fired late.
void Animator::EnterState(const std::string& name, float normalizedTime) {
  current_ = name;
  const AnimatorState* state = CurrentState();
  float length = state && state->clip ? state->clip->Length() : 0.0f;
  stateTime_ = std::max(0.0f, normalizedTime) * length;
  previousTime_ = stateTime_;
  entered_ = normalizedTime <= 0.0f;
  ++stateSerial_;
}

// An unknown name leaves the running state untouched. The new pose is not written here but in the
// next Step.
void Animator::Play(const std::string& stateName, float normalizedTime) {
  if (!controller_ || !controller_->FindState(stateName)) {
    Debug::LogWarning("animator on '{}' has no state '{}'", gameObject() ? gameObject()->name : "?",
                      stateName);
    return;
  }
  EnterState(stateName, normalizedTime);
}

void Animator::Rebind() {
  // Values go back before the bindings are dropped, so that the next BindAll reads the restored
  // values as the new initial ones. Targets that are gone are skipped.
  for (auto& [key, binding] : bindings_) {
    if (GameObject* target = binding.target.Get()) Write(target, key.second, binding.initial);
  }
  bindings_.clear();
  allBound_ = false;
  if (!controller_) return;
  for (const auto& p : controller_->Parameters()) parameters_[p.name] = p.defaultValue;
  EnterState(controller_->DefaultState(), 0.0f);
}

bool Animator::IsClipPlaying(const std::string& clipName) const {
  const AnimatorState* state = CurrentState();
  return state && state->clip && state->clip->name == clipName;
}

float Animator::GetNormalizedTime() const {
  const AnimatorState* state = CurrentState();
  float length = state && state->clip ? state->clip->Length() : 0.0f;
  // A state with no length counts as finished as soon as any time has passed in it.
  if (length <= 0.0f) return stateTime_ > 0.0f ? 1.0f : 0.0f;
  return stateTime_ / length;
}

// The clip name is not checked, so events may be added before the controller is set; states whose
// clips share a name share the events.
void Animator::AddEvent(const std::string& clipName, float time, std::function<void()> callback) {
  events_.push_back({clipName, time, std::move(callback)});
}

// ---- the step ----

void Animator::Step(float deltaTime) {
  if (!controller_ || current_.empty()) return;
  if (stepInterval > 0.0f) {
    // Steps fall on multiples of the interval of the animation's clock, so that animators
    // whose intervals divide one another step in the same frames (and wake the loop once).
    pendingTime_ += deltaTime;
    int64_t slot = StepSlot();
    // With an interval of 0.5, frames at 0.6, 0.9 and 1.1 fall in slots 1, 1 and 2: the first two
    // return below and the third steps. Transitions wait for that step as well.
    if (lastSlot_ < 0) lastSlot_ = slot;  // the first step waits for the next multiple
    if (slot == lastSlot_) return;
    lastSlot_ = slot;
    // All the time saved up goes into one step, even when several slots were skipped, so the pace
    // does not depend on the frame rate.
    deltaTime = pendingTime_;
    pendingTime_ = 0.0f;
  }
  BindAll();
  // A default state that was never added gives null here; transitions are still tried below.
  if (const AnimatorState* state = CurrentState()) {
    previousTime_ = stateTime_;
    stateTime_ = std::max(0.0f, stateTime_ + deltaTime * speed * state->speed);
    Sample();
    // Minus infinity makes events at time 0 due on the first step after entry.
    float from = entered_ ? -std::numeric_limits<float>::infinity() : previousTime_;
    // Cleared before the callbacks run, because one that calls Play sets it again for the state it
    // enters.
    entered_ = false;
    FireEvents(*state, from, stateTime_);
  }
  // A callback may have destroyed this animator. After a transition the new state's first pose is
  // written in the same step, while its time-0 events wait for the next one.
  if (!IsDestroyed() && TryTransition()) Sample();
}

float Animator::SecondsToNextStep() const {
  const AnimatorState* state = controller_ && !current_.empty() ? CurrentState() : nullptr;
  bool moving = state && state->clip && speed * state->speed != 0.0f &&
                (state->clip->loop || stateTime_ < state->clip->Length());
  // Past this line either entered_ is set or the state is moving and has a clip, which RestSeconds
  // relies on.
  if (!moving && !entered_) return std::numeric_limits<float>::infinity();
  float rest = entered_ ? 0.0f : RestSeconds(*state);
  // For example, with interval 0.1, clock 1.03 and rest 0.25, the rest ends at 1.28, the slot is
  // 13 and the wait is 0.27 s.
  if (stepInterval > 0.0f) {
    // The first multiple of the interval at or after the end of the rest.
    double slot = rest > 0.0f ? std::ceil((ClockTime() + rest) / stepInterval - 1e-3)
                              : static_cast<double>(StepSlot() + 1);
    // The present slot has had its step, so the earliest one is the next.
    slot = std::max(slot, static_cast<double>(StepSlot() + 1));
    return std::max(0.0f, static_cast<float>(slot * stepInterval - ClockTime()));
  }
  return rest;
}

// A hold is counted in clip seconds and divided by the rate: at 1 s with the next change at 3 s
// and rate 2, the rest is 1 s. Any doubt gives 0, which only costs extra steps.
float Animator::RestSeconds(const AnimatorState& state) const {
  float rate = speed * state.speed;
  if (rate <= 0.0f) return 0.0f;
  for (const auto& transition : controller_->Transitions()) {
    // A way out could be taken in any step, so such a state is never left to rest.
    if (transition.from.empty() || transition.from == state.name) return 0.0f;
  }
  const AnimationClip& clip = *state.clip;
  float length = clip.Length();
  if (length <= 0.0f) return 0.0f;
  // Where the clip is with the time saved up towards the next step.
  float at = stateTime_ + pendingTime_ * rate;
  float t = clip.loop ? std::fmod(at, length) : std::min(at, length);
  // The loop starts again at its end (its first values come back), and so do its events.
  float until = std::min(clip.NextChange(t), length);
  for (const auto& e : events_) {
    if (e.clip == clip.name && e.time > t) until = std::min(until, e.time);
  }
  return until > t ? (until - t) / rate : 0.0f;
}

double Animator::ClockTime() const {
  return updateMode == UpdateMode::UnscaledTime ? Time::unscaledTime() : Time::time();
}

// Needs stepInterval above 0. With interval 0.1, a clock of 0.29995 counts as slot 3.
int64_t Animator::StepSlot() const {
  // A little slack: a frame woken right at a multiple is in its slot.
  return static_cast<int64_t>(std::floor(ClockTime() / stepInterval + 1e-3));
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  for (const auto& c : transition.conditions) {
    const float* p = Parameter(c.parameter);
    // A condition on an unknown parameter fails, for IfNot and NotEqual too.
    if (!p) return false;
    bool ok = false;
    switch (c.mode) {
      case AnimatorCondition::Mode::If:
        ok = *p != 0.0f;
        break;
      case AnimatorCondition::Mode::IfNot:
        ok = *p == 0.0f;
        break;
      case AnimatorCondition::Mode::Equals:
        ok = *p == c.threshold;
        break;
      case AnimatorCondition::Mode::NotEqual:
        ok = *p != c.threshold;
        break;
      case AnimatorCondition::Mode::Greater:
        ok = *p > c.threshold;
        break;
      case AnimatorCondition::Mode::Less:
        ok = *p < c.threshold;
        break;
    }
    if (!ok) return false;
  }
  // Without an exit time at least one condition is required, so a bare transition is never taken.
  if (!transition.hasExitTime) return !transition.conditions.empty();
  const AnimatorState* state = CurrentState();
  bool loop = state && state->clip && state->clip->loop;
  float length = state && state->clip ? state->clip->Length() : 0.0f;
  // With no length to measure against, the exit time counts as reached.
  if (length <= 0.0f) return true;
  float now = stateTime_ / length;
  if (loop && transition.exitTime < 1.0f) {
    // Each loop passes the exit time once.
    float before = previousTime_ / length;
    // With exit time 0.75, a step from 1.7 to 1.8 gives floors 0 and 1 and passes; the next step
    // does not. The conditions must therefore hold in the very step that crosses it.
    return std::floor(before - transition.exitTime) < std::floor(now - transition.exitTime);
  }
  return now >= transition.exitTime;
}

bool Animator::TryTransition() {
  const AnimatorTransition* taken = nullptr;
  // The first pass looks at any-state transitions, the second at those leaving the current state;
  // within a pass the order they were added decides.
  for (int pass = 0; pass < 2 && !taken; ++pass) {
    for (const auto& t : controller_->Transitions()) {
      bool anyState = t.from.empty();
      if (pass == 0 ? !anyState : (anyState || t.from != current_)) continue;
      if (anyState && t.to == current_ && !t.canTransitionToSelf) continue;
      if (ConditionsHold(t)) {
        taken = &t;
        break;
      }
    }
  }
  if (!taken) return false;
  for (const auto& c : taken->conditions) {
    for (const auto& p : controller_->Parameters()) {
      // Only triggers the taken transition tested are cleared; others stay set for later
      // transitions.
      if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger)
        parameters_[p.name] = 0.0f;
    }
  }
  if (!controller_->FindState(taken->to)) {
    Debug::LogWarning("animator transition to a missing state '{}'", taken->to);
    return false;
  }
  EnterState(taken->to, 0.0f);
  return true;
}

void Animator::Sample() {
  const AnimatorState* state = CurrentState();
  if (!state || !state->clip) return;
  const AnimationClip& clip = *state->clip;
  float length = clip.Length();
  float t = stateTime_;
  // A loop wraps, so 2.5 s of a 1 s clip samples 0.5 and exactly 2 s samples its start; a clip
  // that does not loop holds its end.
  if (length > 0.0f) t = clip.loop ? std::fmod(stateTime_, length) : std::min(stateTime_, length);
  for (const auto& track : clip.tracks) {
    Binding* b = Bind(track.path, track.property);
    if (GameObject* target = b ? b->target.Get() : nullptr) {
      Write(target, track.property, track.curve.Evaluate(t));
    }
  }
}

void Animator::FireEvents(const AnimatorState& state, float from, float to) {
  if (!state.clip || events_.empty()) return;
  const AnimationClip& clip = *state.clip;
  float length = clip.Length();
  uint64_t serial = stateSerial_;
  auto events = events_;  // a callback may add or remove events
  // Frame times summed in floats fall a hair short of a key time: allow for it.
  constexpr float EPS = 1e-5f;
  // The same allowance at both ends lets adjoining steps share a border without firing an event
  // twice. When time stands still or runs backwards the window is empty.
  auto due = [&](float t) { return t > from + EPS && t <= to + EPS; };
  for (const auto& e : events) {
    if (e.clip != clip.name) continue;
    if (!clip.loop || length <= 1e-4f) {
      if (due(e.time)) e.callback();
    } else {
      float start = std::isinf(from) ? 0.0f : std::floor(from / length);
      // Tries the event in each loop the step touches. With length 1 and a step from 0.95 to 1.1,
      // an event at 1 fires for k = 0 and one at 0 fires for k = 1.
      for (float k = start; k * length <= to; k += 1.0f) {
        if (due(k * length + e.time)) e.callback();
        if (serial != stateSerial_ || IsDestroyed()) return;
      }
    }
    // A callback that changed the state (or destroyed us) ends this clip's events.
    if (serial != stateSerial_ || IsDestroyed()) return;
  }
}

// Records the starting values of all states' tracks before the first Sample writes, so Rebind does
// not depend on when each state was first entered.
void Animator::BindAll() {
  if (allBound_ || !gameObject()) return;
  allBound_ = true;
  for (const auto& state : controller_->States()) {
    if (!state.clip) continue;
    for (const auto& track : state.clip->tracks) Bind(track.path, track.property);
  }
}

// The map's nodes do not move, so the pointer holds until Rebind clears the map. A missing target
// is cached as well: it is warned about once and not searched for again until then.
Animator::Binding* Animator::Bind(const std::string& path, AnimatedProperty property) {
  auto key = std::make_pair(path, property);
  if (auto it = bindings_.find(key); it != bindings_.end()) return &it->second;
  GameObject* target = path.empty() ? gameObject() : gameObject()->Find(path);
  if (!target) Debug::LogWarning("animator on '{}' finds no object '{}'", gameObject()->name, path);
  Binding b{target, property, target ? Read(target, property) : 0.0f};
  return &bindings_.emplace(key, b).first->second;
}
