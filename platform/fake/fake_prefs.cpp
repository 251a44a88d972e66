/*
 * Counts each attempt before failSave is checked, so failed saves count.
 */
#include "platform/fake/fake_prefs.h"

bool FakePrefs::Save() {
  ++saveCount;
  if (failSave) return false;
  MarkSaved();
  return true;
}
