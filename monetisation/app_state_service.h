#pragma once
// Tells plain objects when the app goes to the background or quits (PAUSE_OR_QUIT) and when it
// comes back (RESUME). Starts on first use by hooking the engine's notices. Main thread.

#include "engine/core/app_scope.h"

#include <cstdint>

#include "engine/core/event.h"

namespace tsr::appstate {

enum class APPSTATETYPE : int32_t { PAUSE_OR_QUIT = 0, RESUME = 1 };

class AppStateService {
 public:
  using Handler = Delegate<APPSTATETYPE>;

  // No call is made at subscription.
  static void SubscribeAppStatusChange(Handler handler);
  static void UnsubscribeAppStatusChange(const Handler& handler);

 private:
  static void EnsureStarted();
  static void OnAppPause(bool paused);
  static void OnAppQuit();

  static inline AppLocal<bool> started{false};
  static inline AppLocal<Event<APPSTATETYPE>> appStatusChange;
};

const char* ToString(APPSTATETYPE type);

}  // namespace tsr::appstate
