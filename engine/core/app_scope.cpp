/*
 * Links the app scopes through `previous_`, falls back to one process-wide scope that never joins
 * that chain, and empties a scope's slots when it ends.
 */
#include "engine/core/app_scope.h"

#include <cassert>

namespace {

AppScope*& CurrentScope() {
  static AppScope* current = nullptr;
  return current;
}

}  // namespace

AppScope::AppScope() : previous_(CurrentScope()), isCurrent_(true) {
  CurrentScope() = this;
}

AppScope::AppScope(Process) {}

AppScope::~AppScope() {
  // Last created first: a later value may use an earlier one while it goes.
  while (!created_.empty()) {
    std::unique_ptr<SlotBase> slot = std::move(created_.back());
    created_.pop_back();
    // Nulled before the value goes, so a Get on this scope from its destructor makes a fresh
    // value, which the loop then destroys too.
    for (SlotBase*& entry : slots_) {
      if (entry == slot.get()) entry = nullptr;
    }
    slot.reset();
  }
  if (isCurrent_) {
    assert(CurrentScope() == this && "app scopes end in the reverse order of their start");
    CurrentScope() = previous_;
  }
}

AppScope& AppScope::Current() {
  if (AppScope* current = CurrentScope()) return *current;
  static AppScope process{Process{}};
  return process;
}

size_t AppScope::NewSlot() {
  static size_t next = 0;
  return next++;
}
