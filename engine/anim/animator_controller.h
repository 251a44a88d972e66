#pragma once
// A state machine of animations, written in code per prefab and shared by its copies: states
// with clips, parameters, and transitions with conditions. The first state added is the
// default one. Transitions from "" leave any state.

#include "engine/anim/animation_clip.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;
};

struct AnimatorCondition {
  // If / IfNot test a bool or a set trigger; the others compare an int or float.
  enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // "" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // With an exit time the transition waits until the state's normalized time reaches it.
  bool hasExitTime = false;
  float exitTime = 1.0f;
  // Only for "any state" transitions: whether it may restart the state it leads to.
  bool canTransitionToSelf = false;

  AnimatorTransition& When(const std::string& parameter, bool value);
  AnimatorTransition& WhenTrigger(const std::string& parameter);
  AnimatorTransition& WhenNumber(const std::string& parameter, AnimatorCondition::Mode mode,
                                 float threshold);
  AnimatorTransition& ExitTime(float normalizedTime);
  AnimatorTransition& ToSelf(bool allowed = true);
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: the state animates nothing
  float speed = 1.0f;
};

class AnimatorController {
 public:
  AnimatorState& AddState(const std::string& name, AnimationClip clip, float speed = 1.0f);
  AnimatorState& AddEmptyState(const std::string& name);
  void SetDefaultState(const std::string& name) { defaultState_ = name; }
  const std::string& DefaultState() const { return defaultState_; }

  void AddBool(const std::string& name, bool defaultValue = false);
  void AddInt(const std::string& name, int defaultValue = 0);
  void AddFloat(const std::string& name, float defaultValue = 0.0f);
  void AddTrigger(const std::string& name);

  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
  AnimatorTransition& AddAnyStateTransition(const std::string& to) { return AddTransition("", to); }

  const AnimatorState* FindState(const std::string& name) const;
  const std::deque<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::deque<AnimatorTransition>& Transitions() const { return transitions_; }

 private:
  void AddParameter(const std::string& name, AnimatorParameterType type, float value);

  std::deque<AnimatorState> states_;
  std::vector<AnimatorParameter> parameters_;
  std::deque<AnimatorTransition> transitions_;
  std::string defaultState_;
};
