#pragma once
// The exit button of the home screen. Its tap runs the back decision, which opens the hold
// gate itself, and starts the exit voice prompt; the button plays no click sound of its own.

#include "engine/object.h"

class QuitAnimatorButton : public Component {
 public:
  virtual void OnClickHandle();
  virtual void OnExecutionSuccess();
};
