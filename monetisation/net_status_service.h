#pragma once
// Samples the device's internet reachability every 2 seconds (scaled time) and tells
// subscribers when it changes. Starts on first use; the first sample comes 2 seconds later.
// Main thread.

#include "engine/core/app_scope.h"

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "monetisation/routine_service.h"

namespace tsr::netStatus {

enum class NETSTATUS : int32_t { AVAILABLE = 0, NOT_AVAILABLE = 1 };

class NetStatusService {
 public:
  using Handler = Delegate<NETSTATUS>;

  // The last sampled status; AVAILABLE until the first sample.
  static NETSTATUS Status();
  // Adds the handler, then calls it alone, at once, with the current status.
  static void SubscribeNetStatusChange(Handler handler);
  static void UnsubscribeNetStatusChange(const Handler& handler);

 private:
  static void EnsureStarted();
  static Routine NetStatusChecker();

  static inline AppLocal<NETSTATUS> status{NETSTATUS::AVAILABLE};
  // One wait step reused by every pass of the sampler.
  static inline const WaitForSeconds waitForSeconds{2.0};
  static inline AppLocal<routines::RoutineHandle> netStatusChecker;
  static inline AppLocal<routines::IRoutineService*> routineService{nullptr};
  static inline AppLocal<Event<NETSTATUS>> netStatusChange;
  static inline AppLocal<bool> started{false};
};

const char* ToString(NETSTATUS status);

}  // namespace tsr::netStatus
