#pragma once
// Decodes, once the home screen has been shown a moment, the pictures that the popups, the
// parents' gate and the round promo show when they first open, off the frame, so that their
// first opening is a frame like any other.

#include "engine/core/object.h"

class PicturesAhead : public Component {
 public:
  // Seconds after the home screen starts.
  static constexpr double DELAY = 1.0;

 protected:
  void Start() override;

 private:
  static void DecodeAll();
};
