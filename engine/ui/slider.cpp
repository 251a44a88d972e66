/*
 * Keeps a value within its range and moves the fill's right anchor to the matching fraction.
 */
#include "engine/ui/slider.h"

#include <algorithm>

void Slider::SetValue(float value) {
  // std::clamp needs its bounds in order, so a reversed range is sorted first.
  float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  bool changed = clamped != value_;
  value_ = clamped;
  // Set even when the value is unchanged, so a new range or fillRect shows.
  if (fillRect) {
    fillRect->transform.anchorMin = {0.0f, 0.0f};
    fillRect->transform.anchorMax = {normalizedValue(), 1.0f};
  }
  if (changed) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return (value_ - minValue) / (maxValue - minValue);
}
