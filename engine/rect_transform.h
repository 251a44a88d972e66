#pragma once
// Where an object sits on the canvas, relative to its parent's rectangle. Units are canvas
// units of the 1920 x 1080 reference resolution; y grows upwards, as on the canvas.

#include "engine/math.h"

struct RectTransform {
  // Anchors as fractions of the parent's rectangle; equal anchors pin a point.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // The point of this rectangle that sits at the anchored position, as fractions of its size.
  Vector2 pivot{0.5f, 0.5f};
  // Offset of the pivot from the anchor point (between the anchors when they differ).
  Vector2 anchoredPosition{0.0f, 0.0f};
  // Size added to the distance between the anchors.
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector3 localScale{1.0f, 1.0f, 1.0f};
  // Degrees about the z axis, counter-clockwise.
  float localRotation = 0.0f;

  // Stretches to fill the parent with the given corner insets.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {(left - right) / 2.0f, (bottom - top) / 2.0f};
    sizeDelta = {-(left + right), -(bottom + top)};
  }
};
