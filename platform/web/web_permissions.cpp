/*
 * Grants whatever is asked, without looking at the permission's name or calling the browser.
 */
#include "platform/web/web_permissions.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

bool WebPermissions::CheckPermission(const std::string&) const {
  return true;
}

void WebPermissions::RequestPermission(const std::string&,
                                       std::function<void(PermissionAnswer)> answer) {
  if (!answer) return;
  // Posted rather than called here, so the answer does not run inside the caller's own request.
  MainThread::Post([answer = std::move(answer)] { answer(PermissionAnswer::Granted); });
}

void WebPermissions::OpenAppSettings() {
  Debug::Log("permissions: the page has no settings page for the app");
}
