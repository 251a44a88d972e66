/*
 * Sorts presses with two shared times, _downTime and _lastTap, where -1 means none. A short
 * release becomes the pending first tap or, with one already pending, can complete a double tap;
 * Update reports a pending tap when its window has run out.
 */
#include "menus/gesture_receiver.h"
#include "engine/core/engine.h"

#include "engine/core/time.h"

namespace Gesture {

float GestureReceiver::Now() {
  return static_cast<float>(Time::realtimeSinceStartup());
}

void GestureReceiver::Awake() {
  _tap = dynamic_cast<ITapListener*>(this);
  _doubleTap = dynamic_cast<IDoubleTapListener*>(this);
}

void GestureReceiver::OnPointerDown(const PointerEventData&) {
  _downTime = Now();
}

void GestureReceiver::OnPointerUp(const PointerEventData&) {
  float now = Now();
  if (_downTime > 0.0f && now - _downTime <= TAP_OFFSET) {
    if (_lastTap >= 0.0f) {
      // The gap runs from the first release to the second press: released at 10.0 and pressed at
      // 10.15 gives 0.15, a double tap.
      if (_downTime - _lastTap <= DOUBLE_TAP_OFFSET) ReportDoubleTap();
    } else {
      _lastTap = now;
    }
  } else {
    _downTime = -1.0f;
    _lastTap = -1.0f;
  }
}

void GestureReceiver::Update() {
  if (_lastTap > 0.0f && Now() - _lastTap > DOUBLE_TAP_OFFSET) ReportTap();
  // A single tap is told once no second one has come in time.
  if (_lastTap > 0.0f) Engine::Get().RequestFrameIn(DOUBLE_TAP_OFFSET - (Now() - _lastTap));
}

void GestureReceiver::ReportTap() {
  // Cleared before the listener runs, so that the same tap is not told again.
  _downTime = -1.0f;
  _lastTap = -1.0f;
  if (_tap) _tap->OnTap();
}

void GestureReceiver::ReportDoubleTap() {
  _downTime = -1.0f;
  _lastTap = -1.0f;
  if (_doubleTap) _doubleTap->OnDoubleTap();
}

}  // namespace Gesture
