/*
 * Forwards the engine's pause and quit calls to subscribed delegates through a component on its
 * own object. GenericInstance finds or creates that component, and Awake keeps its object alive
 * across scene changes.
 */
#include "monetisation/engine_app_state.h"

#include "engine/core/engine.h"

namespace tsr::appstate {

EngineAppState* EngineAppState::GenericInstance() {
  // The weak reference yields null once the component is gone; a replacement starts with empty
  // callback lists.
  if (EngineAppState* live = genericInsance->Get()) return live;
  GameObject* holder = Engine::Get().AddToActiveScene(GameObject::Create(GENERIC));
  genericInsance = holder->AddComponent<EngineAppState>();
  return genericInsance->Get();
}

void EngineAppState::SetCallbacks(Delegate<bool> onPause, Delegate<> onQuit) {
  // An empty delegate is skipped, so a caller may hook just one of the two notices.
  if (onPause) onAppPause.Subscribe(std::move(onPause));
  if (onQuit) onAppQuit.Subscribe(std::move(onQuit));
}

void EngineAppState::Awake() {
  DontDestroyOnLoad(gameObject());
}

void EngineAppState::OnApplicationPause(bool paused) {
  onAppPause.Invoke(paused);
}

void EngineAppState::OnApplicationQuit() {
  onAppQuit.Invoke();
}

}  // namespace tsr::appstate
