/*
 * Builds the state machine that animators then read: states, parameters and transitions, each kept
 * in the order added. The Add calls for states and transitions return references for further
 * setup, and the transition methods return *this so that conditions can be chained. The deques
 * keep those references valid while more are appended. Names in transitions are not checked here,
 * so states may be added in any order.
 */
#include "engine/anim/animator_controller.h"

#include "engine/core/log.h"

AnimatorTransition& AnimatorTransition::When(const std::string& parameter, bool value) {
  // If and IfNot ignore the threshold. Conditions add up, and all must hold.
  conditions.push_back(
      {parameter, value ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot, 0.0f});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenTrigger(const std::string& parameter) {
  conditions.push_back({parameter, AnimatorCondition::Mode::If, 0.0f});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenNumber(const std::string& parameter,
                                                   AnimatorCondition::Mode mode, float threshold) {
  conditions.push_back({parameter, mode, threshold});
  return *this;
}

// 1 is one full play of the clip: 0.5 on a 2 s clip means 1 s in.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& name, AnimationClip clip,
                                            float speed) {
  AnimatorState& state = AddEmptyState(name);
  state.clip = std::make_shared<const AnimationClip>(std::move(clip));
  state.speed = speed;
  return state;
}

AnimatorState& AnimatorController::AddEmptyState(const std::string& name) {
  for (auto& s : states_) {
    if (s.name == name) {
      Debug::LogWarning("animator state '{}' added twice; the second replaces the first", name);
      // Replaced in place, so its position and any reference handed out earlier stay valid, but
      // its clip and speed are reset.
      s = {name, nullptr, 1.0f};
      return s;
    }
  }
  states_.push_back({name, nullptr, 1.0f});
  // Only fills an empty default, so an earlier SetDefaultState stands.
  if (defaultState_.empty()) defaultState_ = name;
  return states_.back();
}

void AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type,
                                      float value) {
  for (auto& p : parameters_) {
    if (p.name == name) {
      // The later call wins without a warning, type included.
      p = {name, type, value};
      return;
    }
  }
  parameters_.push_back({name, type, value});
}

void AnimatorController::AddBool(const std::string& name, bool value) {
  AddParameter(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void AnimatorController::AddInt(const std::string& name, int value) {
  AddParameter(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void AnimatorController::AddFloat(const std::string& name, float value) {
  AddParameter(name, AnimatorParameterType::Float, value);
}
void AnimatorController::AddTrigger(const std::string& name) {
  AddParameter(name, AnimatorParameterType::Trigger, 0.0f);
}

// Order matters: among transitions that hold, an animator takes the earliest added, after
// any-state ones.
AnimatorTransition& AnimatorController::AddTransition(const std::string& from,
                                                      const std::string& to) {
  transitions_.push_back({});
  transitions_.back().from = from;
  transitions_.back().to = to;
  return transitions_.back();
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const auto& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}
