#pragma once
// The base of every tappable control: a press of the Button on the same object runs
// OnClickHandle, whose base plays the button click sound. Subclasses add their action and
// call the base first.

#include "engine/core/object.h"

class CustomButton : public Component {
 public:
  virtual void OnClickHandle();
  // A control that sounds its own tap (a video button); the shared tap effect stays quiet.
  virtual bool HasOwnTapSound() const { return false; }

 protected:
  void Awake() override { BindClick(); }
  void OnEnable() override { BindClick(); }

 private:
  // Hooks OnClickHandle to the Button of this object once (the Button may be added after).
  void BindClick();
  bool bound_ = false;
};
