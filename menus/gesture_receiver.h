#pragma once
// Turns presses on a surface into single and double taps, reported to the component itself
// when it implements the listeners. A single tap is reported 0.2 s after its release, once no
// second press has followed; a press longer than 0.2 s resets everything. Times are real
// seconds since start-up, untouched by the app's time scale or pauses. Main thread only.

#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace Gesture {

class ITapListener {
 public:
  virtual ~ITapListener() = default;
  virtual void OnTap() = 0;
};

class IDoubleTapListener {
 public:
  virtual ~IDoubleTapListener() = default;
  virtual void OnDoubleTap() = 0;
};

class GestureReceiver : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static constexpr float TAP_OFFSET = 0.2f;
  static constexpr float DOUBLE_TAP_OFFSET = 0.2f;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  // Subclasses that override these must call them first.
  void Awake() override;
  void Update() override;

 private:
  void ReportTap();
  void ReportDoubleTap();
  static float Now();

  float _downTime = -1.0f;
  float _lastTap = -1.0f;
  IDoubleTapListener* _doubleTap = nullptr;
  ITapListener* _tap = nullptr;
};

}  // namespace Gesture
