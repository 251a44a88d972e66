/*
 * Scrolls by changing the content's anchoredPosition: OnDrag() follows the pointer, Update()
 * glides or springs back after release, and SetNormalizedPosition() jumps to a fraction. They
 * share CalculateOffset() or the bounds beneath it, which are measured in the view's local space.
 * Each move ends in SetContentPosition(), which holds locked axes still and raises onValueChanged.
 * During a drag Update() measures the velocity that the glide uses after OnEndDrag().
 */
#include "engine/ui/scroll_rect.h"
#include "engine/core/engine.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How far content dragged `overStretching` past its bound shows, for a view `viewSize` long:
// it follows the pointer less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // For a view 1000 long, 100 past the bound shows as (1 - 1 / 1.055) * 1000, about 52. The result
  // stays below viewSize however far the pointer goes.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the usual game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates e^-x by a polynomial; it falls towards 0 as x grows, so a long frame does not
  // make the spring blow up.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Do not overshoot.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
  }
  return output;
}

float& Axis(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

RectTransform& ScrollRect::ViewTransform() const {
  return viewport && !viewport->IsDestroyed() ? viewport->transform : transform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Rect r = ViewTransform().rect();
  return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  Bounds view = ViewBounds();
  // Without content the bounds equal the view, so nothing is hidden and no offset arises.
  if (!content || content->IsDestroyed()) return view;
  // The content's corners in the view's space.
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  // Going through the world corners takes the content's own scale and rotation into account.
  for (Vector2 corner : content->transform.GetWorldCorners()) {
    auto local = ViewTransform().WorldToLocal(corner);
    if (!local) return view;
    b.min = {std::min(b.min.x, local->x), std::min(b.min.y, local->y)};
    b.max = {std::max(b.max.x, local->x), std::max(b.max.y, local->y)};
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vector2 pivot = content->transform.pivot;
  for (int axis = 0; axis < 2; ++axis) {
    // Content 600 wide in a view of 1000 has excess 400. With pivot 0 all of it is added on the
    // right, so the content rests at the view's left end; with pivot 0.5 each side gets 200 and it
    // rests centred.
    float excess = Axis(view.Size(), axis) - Axis(b.Size(), axis);
    if (excess > 0.0f) {
      float shift = excess * Axis(pivot, axis);
      Axis(b.min, axis) -= shift;
      Axis(b.max, axis) += excess - shift;
    }
  }
  return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view = ViewBounds();
  Bounds b = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    float lo = Axis(b.min, axis) + Axis(delta, axis);
    float hi = Axis(b.max, axis) + Axis(delta, axis);
    float maxOffset = Axis(view.max, axis) - hi;
    float minOffset = Axis(view.min, axis) - lo;
    // View 0 to 1000, content 0 to 3000, delta 50: lo is 50, so the offset is -50. ContentBounds()
    // is at least view-sized, so a gap opens at one end at most; the tolerance absorbs float
    // rounding.
    if (minOffset < -0.001f) {
      Axis(offset, axis) = minOffset;
    } else if (maxOffset > 0.001f) {
      Axis(offset, axis) = maxOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  if (!content || content->IsDestroyed()) return;
  Vector2& current = content->transform.anchoredPosition;
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  // An unchanged position returns early, so listeners hear of real moves only.
  if (position == current) return;
  current = position;
  onValueChanged.Invoke(normalizedPosition());
}

bool ScrollRect::PointerToView(const PointerEventData& data, Vector2& local) const {
  auto p = ViewTransform().WorldToLocal(data.CanvasPosition());
  if (!p) return false;
  local = *p;
  return true;
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
  // A press stops gliding content at once, even if no drag follows.
  velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!content || !IsActiveAndEnabled()) return;
  // If the pointer cannot be mapped into the view, dragging_ stays false and OnDrag() ignores the
  // gesture.
  if (!PointerToView(data, pointerStart_)) return;
  contentStart_ = content->transform.anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_ || !content || content->IsDestroyed()) return;
  Vector2 local;
  if (!PointerToView(data, local)) return;
  // Measured from the start of the drag, not from the last event, so the rubber band's shortening
  // does not add up from event to event.
  Vector2 position = contentStart_ + (local - pointerStart_);
  Vector2 offset = CalculateOffset(position - content->transform.anchoredPosition);
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    Bounds view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
      if (Axis(offset, axis) != 0.0f) {
        // The position is at the bound by now, and this lets part of the overshoot back in. Pulled
        // 100 past the left end of a view 1000 long, offset is -100 and RubberDelta about -52, so
        // the content shows 52 past the bound.
        Axis(position, axis) -= RubberDelta(Axis(offset, axis), Axis(view.Size(), axis));
      }
    }
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  // velocity is kept, so Update() can carry the content on.
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {};
}

void ScrollRect::Update() {
  if (!content || content->IsDestroyed()) return;
  float dt = static_cast<float>(Time::unscaledDeltaTime());
  // The drag speed below divides by dt.
  if (dt <= 0.0f) return;
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 position = content->transform.anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
        float speed = Axis(velocity, axis);
        // The target is the position plus its offset, that is, the bound itself. The spring takes
        // over the glide's velocity, so content thrown past the end slows and returns without a
        // jerk.
        Axis(position, axis) = SmoothDamp(
            Axis(position, axis), Axis(position, axis) + Axis(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        Axis(velocity, axis) = speed;
      } else if (inertia) {
        // Raising to dt makes the slowdown independent of the frame rate: at 0.135, a speed of
        // 1000 falls to about 367 after half a second and 135 after one. Below 1 unit per second
        // it stops, since the decay alone would not reach 0.
        Axis(velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(Axis(velocity, axis)) < 1.0f) Axis(velocity, axis) = 0.0f;
        Axis(position, axis) += Axis(velocity, axis) * dt;
      } else {
        Axis(velocity, axis) = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Checked before the content is moved, so a fast glide ends on the bound within the same
      // frame.
      position = position + CalculateOffset(position - content->transform.anchoredPosition);
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    Vector2 newVelocity = (content->transform.anchoredPosition - previousPosition_) * (1.0f / dt);
    // Blends towards the newest speed to even out jerky pointer events: at 60 frames per second k
    // is about 0.17, and from 0.1 s per frame the new speed replaces the old.
    float k = std::min(1.0f, dt * 10.0f);
    velocity = velocity + (newVelocity - velocity) * k;
  }
  if (!horizontal) velocity.x = 0.0f;
  if (!vertical) velocity.y = 0.0f;
  // Recorded outside drags too, so a drag's first frame does not measure from a stale place.
  previousPosition_ = content->transform.anchoredPosition;
  // Moving on by itself (gliding, springing back) or following a finger: the next frame.
  if (dragging_ || velocity != Vector2{} || CalculateOffset({}) != Vector2{})
    Engine::Get().RequestFrameIn(0.0);
}

Vector2 ScrollRect::normalizedPosition() const {
  Bounds view = ViewBounds();
  Bounds b = ContentBounds();
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = Axis(b.Size(), axis) - Axis(view.Size(), axis);
    if (hidden <= 0.001f) {
      // Everything shows: at the start unless dragged past it.
      Axis(out, axis) = Axis(view.min, axis) > Axis(b.min, axis) ? 1.0f : 0.0f;
    } else {
      // View 0 to 1000 and content -500 to 2500: hidden is 2000, so the result is 500 / 2000 =
      // 0.25.
      Axis(out, axis) = (Axis(view.min, axis) - Axis(b.min, axis)) / hidden;
    }
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  if (!content || content->IsDestroyed()) return;
  Bounds view = ViewBounds();
  Bounds b = ContentBounds();
  Vector2 position = content->transform.anchoredPosition;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = Axis(b.Size(), axis) - Axis(view.Size(), axis);
    // The inverse of normalizedPosition(): 0.25 with 2000 hidden wants the content's left end 500
    // before the view's. When nothing is hidden, any value leads to the view's start.
    float wantedMin = Axis(view.min, axis) - Axis(value, axis) * hidden;
    Axis(position, axis) += wantedMin - Axis(b.min, axis);
  }
  SetContentPosition(position);
  // A glide still under way would carry the content off the place just set.
  velocity = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition({value, normalizedPosition().y});
}
