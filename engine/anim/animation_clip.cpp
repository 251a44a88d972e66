/*
 * Evaluates keyframed curves and gathers them into clips of scalar tracks. The AnimationCurve
 * constructor sorts the keys by time, and both Evaluate and NextChange rely on that order.
 * Evaluate finds the two keys around a time and blends their values with the ease stored on the
 * earlier one. NextChange tells from when a value may move again, or infinity if it will not, and
 * a clip takes the smallest answer of its tracks.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// y of a cubic bezier from (0, 0) to (1, 1) at the parameter whose x is `x`.
float CubicBezier(Vector2 p1, Vector2 p2, float x) {
  auto coord = [](float a, float b, float t) {
    float u = 1.0f - t;
    // The start point 0 contributes no term, and the end point 1 leaves plain t cubed.
    return 3.0f * u * u * t * a + 3.0f * u * t * t * b + t * t * t;
  };
  // x(t) is monotonic for control x in [0, 1]: bisect.
  float lo = 0.0f, hi = 1.0f, t = x;
  // Thirty halvings narrow the interval to about 1e-9, finer than float can tell apart near 1.
  for (int i = 0; i < 30; ++i) {
    t = (lo + hi) / 2.0f;
    if (coord(p1.x, p2.x, t) < x) {
      lo = t;
    } else {
      hi = t;
    }
  }
  return coord(p1.y, p2.y, t);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
  // Stable, so keys at the same time keep their given order and form a jump: the first ends the
  // segment before it, the last starts the one after.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::ApplyEase(const Keyframe& from, float t) {
  t = Mathf::Clamp01(t);
  switch (from.ease) {
    case Ease::Linear:
      return t;
    case Ease::EaseIn:
      return t * t;
    case Ease::EaseOut:
      return t * (2.0f - t);
    case Ease::EaseInOut:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::SmoothStep:
      return t * t * (3.0f - 2.0f * t);
    case Ease::Constant:
      // Holds the earlier key's value until the segment is over.
      return t < 1.0f ? 0.0f : 1.0f;
    case Ease::Bezier:
      return CubicBezier(from.bezier1, from.bezier2, t);
  }
  // Reached only for a value outside the enum, which then acts like Linear.
  return t;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  // Outside the keys the end values hold. These two returns also ensure that upper_bound finds a
  // key that is neither the first nor past the end, so `next - 1` is valid.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // From value 0 at time 0 to 10 at time 2, time 0.5 gives t = 0.25: Linear yields 2.5, EaseIn
  // 0.625.
  return Mathf::LerpUnclamped(a.value, b.value, ApplyEase(a, (time - a.time) / span));
}

float AnimationCurve::NextChange(float time) const {
  // Written as i + 1 < size because size() - 1 would wrap around for an empty curve.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    // Segments already over, and those between equal values, cannot change anything from here on.
    if (b.time <= time || a.value == b.value) continue;
    // A held segment changes only when the next key takes over.
    if (a.ease == Ease::Constant || b.time <= a.time) return b.time;
    // With differing keys at 1 and 3, time 0 gives 1, and time 2, inside the segment, gives 2
    // itself.
    return std::max(a.time, time);
  }
  return std::numeric_limits<float>::infinity();
}

float AnimationClip::NextChange(float time) const {
  float next = std::numeric_limits<float>::infinity();
  for (const auto& track : tracks) next = std::min(next, track.curve.NextChange(time));
  return next;
}

float AnimationClip::Length() const {
  // A positive explicit length wins, even over longer tracks; otherwise the longest track decides.
  if (length > 0.0f) return length;
  float longest = 0.0f;
  for (const auto& track : tracks) longest = std::max(longest, track.curve.Duration());
  return longest;
}

AnimationClip& AnimationClip::Add(const std::string& path, AnimatedProperty property,
                                  AnimationCurve curve) {
  tracks.push_back({path, property, std::move(curve)});
  return *this;
}

namespace {
// Builds one scalar curve from a list of compound keys: `get` picks the component, and every key
// receives the same ease.
template <typename Value, typename Get>
AnimationCurve CurveOf(const std::vector<std::pair<float, Value>>& keys, Ease ease, Get get) {
  std::vector<Keyframe> out;
  for (const auto& [time, value] : keys) out.push_back({time, get(value), ease});
  return AnimationCurve(std::move(out));
}
}  // namespace

AnimationClip& AnimationClip::AddPosition(const std::string& path,
                                          const std::vector<std::pair<float, Vector2>>& keys,
                                          Ease ease) {
  // Both tracks share key times and ease, so x and y move in step.
  Add(path, AnimatedProperty::PositionX, CurveOf(keys, ease, [](Vector2 v) { return v.x; }));
  return Add(path, AnimatedProperty::PositionY, CurveOf(keys, ease, [](Vector2 v) { return v.y; }));
}

AnimationClip& AnimationClip::AddScale(const std::string& path,
                                       const std::vector<std::pair<float, Vector2>>& keys,
                                       Ease ease) {
  Add(path, AnimatedProperty::ScaleX, CurveOf(keys, ease, [](Vector2 v) { return v.x; }));
  return Add(path, AnimatedProperty::ScaleY, CurveOf(keys, ease, [](Vector2 v) { return v.y; }));
}

AnimationClip& AnimationClip::AddColor(const std::string& path,
                                       const std::vector<std::pair<float, Color>>& keys,
                                       Ease ease) {
  Add(path, AnimatedProperty::ColorR, CurveOf(keys, ease, [](Color c) { return c.r; }));
  Add(path, AnimatedProperty::ColorG, CurveOf(keys, ease, [](Color c) { return c.g; }));
  Add(path, AnimatedProperty::ColorB, CurveOf(keys, ease, [](Color c) { return c.b; }));
  return Add(path, AnimatedProperty::Alpha, CurveOf(keys, ease, [](Color c) { return c.a; }));
}
