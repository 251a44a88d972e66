/*
 * Merges the engine's pause and quit notices into one event with two values. Subscribing or
 * unsubscribing first makes sure the engine is hooked; after that, notices pass through the two
 * private handlers to the subscribers.
 */
#include "monetisation/app_state_service.h"

#include "monetisation/engine_app_state.h"

namespace tsr::appstate {

namespace {
// Identity of the service's own handlers on the app-state hook.
const int serviceTag = 0;
}  // namespace

// SetCallbacks appends, so hooking twice would deliver each change twice; the flag prevents that.
void AppStateService::EnsureStarted() {
  if (started) return;
  started = true;
  EngineAppState::GenericInstance()->SetCallbacks(
      Delegate<bool>::Function([](bool paused) { OnAppPause(paused); }, &serviceTag),
      Delegate<>::Function([] { OnAppQuit(); }, &serviceTag));
}

void AppStateService::SubscribeAppStatusChange(Handler handler) {
  EnsureStarted();
  appStatusChange->Subscribe(std::move(handler));
}

void AppStateService::UnsubscribeAppStatusChange(const Handler& handler) {
  EnsureStarted();
  appStatusChange->Unsubscribe(handler);
}

void AppStateService::OnAppPause(bool paused) {
  appStatusChange->Invoke(paused ? APPSTATETYPE::PAUSE_OR_QUIT : APPSTATETYPE::RESUME);
}

// If a pause notice came before the quit, subscribers get PAUSE_OR_QUIT twice and must cope with
// the repeat.
void AppStateService::OnAppQuit() {
  appStatusChange->Invoke(APPSTATETYPE::PAUSE_OR_QUIT);
}

const char* ToString(APPSTATETYPE type) {
  return type == APPSTATETYPE::RESUME ? "RESUME" : "PAUSE_OR_QUIT";
}

}  // namespace tsr::appstate
