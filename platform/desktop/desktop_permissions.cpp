/*
 * Answers each permission check with yes, and hands a request's callback to the main-thread queue
 * instead of calling it inside RequestPermission.
 */
#include "platform/desktop/desktop_permissions.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

bool DesktopPermissions::CheckPermission(const std::string&) const {
  return true;
}

void DesktopPermissions::RequestPermission(const std::string&,
                                           std::function<void(PermissionAnswer)> answer) {
  // An empty std::function would throw std::bad_function_call once the posted task ran.
  if (!answer) return;
  MainThread::Post([answer = std::move(answer)] { answer(PermissionAnswer::Granted); });
}

void DesktopPermissions::OpenAppSettings() {
  Debug::Log("permissions: the desktop has no settings page for the app");
}
