#pragma once
// Preferences held in memory only. Counts every Save() so tests can check that a write was
// followed by a save; `failSave` makes Save() report a failure.

#include "platform/memory_prefs.h"

class FakePrefs : public MemoryPrefs {
 public:
  bool Save() override;

  int saveCount = 0;
  bool failSave = false;
};
