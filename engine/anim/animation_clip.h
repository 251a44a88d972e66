#pragma once
// An animation: curves over time for properties of objects in a subtree, found by a path of
// names relative to the animated object ("" is the object itself). Times in seconds.

#include "engine/core/math.h"

#include <string>
#include <utility>
#include <vector>

// How a curve moves from one key to the next.
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, SmoothStep, Constant, Bezier };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // The shape of the segment that starts at this key.
  Ease ease = Ease::Linear;
  // For Ease::Bezier: the two inner control points of a cubic from (0, 0) to (1, 1).
  Vector2 bezier1{0.25f, 0.1f};
  Vector2 bezier2{0.25f, 1.0f};
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keyframes);  // NOLINT: a list of keys is a curve
  std::vector<Keyframe> keys;                       // in time order

  // Holds the first value before the first key and the last after the last.
  float Evaluate(float time) const;
  float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }
  // The first time at or after `time` from which the value may change (a moving segment, or
  // the key that ends a held one); infinity when it holds from `time` on.
  float NextChange(float time) const;
  static float ApplyEase(const Keyframe& from, float t);
};

enum class AnimatedProperty {
  PositionX,  // anchoredPosition
  PositionY,
  ScaleX,
  ScaleY,
  Rotation,  // localRotation, degrees
  SizeX,     // sizeDelta
  SizeY,
  ColorR,  // of the object's Graphic
  ColorG,
  ColorB,
  Alpha,
  FillAmount,  // of the object's Image
  Active,      // the object's active flag: on at 0.5 and above
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string clipName, bool looping = false)
      : name(std::move(clipName)), loop(looping) {}

  std::string name;
  bool loop = false;
  // The clip's length; 0 uses the time of its last key.
  float length = 0.0f;
  std::vector<AnimationTrack> tracks;

  float Length() const;
  // The first time at or after `time` from which some track may change; infinity when every
  // track holds from `time` on.
  float NextChange(float time) const;

  AnimationClip& Add(const std::string& path, AnimatedProperty property, AnimationCurve curve);
  // Two or four tracks at once, keyed at the same times with one ease.
  AnimationClip& AddPosition(const std::string& path,
                             const std::vector<std::pair<float, Vector2>>& keys,
                             Ease ease = Ease::Linear);
  AnimationClip& AddScale(const std::string& path,
                          const std::vector<std::pair<float, Vector2>>& keys,
                          Ease ease = Ease::Linear);
  AnimationClip& AddColor(const std::string& path, const std::vector<std::pair<float, Color>>& keys,
                          Ease ease = Ease::Linear);
};
