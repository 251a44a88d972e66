#pragma once
// The engine's pause, resume and quit notices, handed to plain objects. One instance on its own
// persistent object "GENERIC", created on demand.

#include "engine/core/app_scope.h"

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace tsr::appstate {

class EngineAppState : public Component {
 public:
  static inline const std::string GENERIC = "GENERIC";

  // The one instance; a new one when there is none alive.
  static EngineAppState* GenericInstance();

  // Appends both callbacks to the instance's lists; earlier ones stay.
  void SetCallbacks(Delegate<bool> onPause, Delegate<> onQuit);

  // true = paused.
  Event<bool> onAppPause;
  Event<> onAppQuit;

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static inline AppLocal<WeakRef<EngineAppState>> genericInsance;
};

}  // namespace tsr::appstate
