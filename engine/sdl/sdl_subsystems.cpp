/*
 * Lends callers one process-wide lock.
 */
#include "engine/sdl/sdl_subsystems.h"

std::unique_lock<std::mutex> SdlSubsystems::Hold() {
  static std::mutex mutex;
  // Returned already locked; a discarded result unlocks at once.
  return std::unique_lock(mutex);
}
