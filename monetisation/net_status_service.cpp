/*
 * Polls reachability in one coroutine that the first use of the service starts, and keeps the
 * result in a shared status. Readers get that stored sample rather than a fresh test, and
 * subscribers are called again only when two samples in a row differ.
 */
#include "monetisation/net_status_service.h"

#include "engine/run/trace.h"
#include "foundation/tsr_internet.h"
#include "monetisation/engine_routine.h"

namespace tsr::netStatus {

void NetStatusService::EnsureStarted() {
  if (started) return;
  started = true;
  routineService = routines::EngineRoutine::GenericInsance();
  netStatusChecker = routineService->StartRoutine(NetStatusChecker());
}

Routine NetStatusService::NetStatusChecker() {
  co_await waitForSeconds;
  for (;;) {
    NETSTATUS old = status;
    status = TsrInternet::Status() ? NETSTATUS::AVAILABLE : NETSTATUS::NOT_AVAILABLE;
    // The stored status begins as AVAILABLE, so a device that is offline from the start is
    // announced at the first sample, while one that is online stays silent.
    if (status != old) {
      Trace::Emit("net_status", {{"status", ToString(status)}});
      netStatusChange->Invoke(status);
    }
    co_await waitForSeconds;
  }
}

NETSTATUS NetStatusService::Status() {
  EnsureStarted();
  return status;
}

void NetStatusService::SubscribeNetStatusChange(Handler handler) {
  EnsureStarted();
  netStatusChange->Subscribe(handler);
  if (handler) handler(status);
}

void NetStatusService::UnsubscribeNetStatusChange(const Handler& handler) {
  EnsureStarted();
  netStatusChange->Unsubscribe(handler);
}

const char* ToString(NETSTATUS status) {
  return status == NETSTATUS::AVAILABLE ? "AVAILABLE" : "NOT_AVAILABLE";
}

}  // namespace tsr::netStatus
