#pragma once
// The start-up bootstrap: counts the session, ages the install moment, fixes the display
// settings and reads the remote switches once, before anything else reads them.

#include "engine/core/object.h"

class MyLogin : public Component {
 protected:
  void Awake() override;
};
