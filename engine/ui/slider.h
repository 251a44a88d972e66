#pragma once
// A progress bar: a value between minValue and maxValue that stretches its fill object
// (the fill's right anchor follows the value).

#include "engine/core/event.h"
#include "engine/core/object.h"

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  // Stretched from the left edge to the value; may be null.
  GameObject* fillRect = nullptr;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);
  float normalizedValue() const;

 private:
  float value_ = 0.0f;
};
