#pragma once
// Runtime permissions on the desktop: the app's private storage needs none, so every check
// answers granted and a request is answered granted on the next frame.

#include "platform/permissions.h"

class DesktopPermissions : public Permissions {
 public:
  bool CheckPermission(const std::string& permission) const override;
  void RequestPermission(const std::string& permission,
                         std::function<void(PermissionAnswer)> answer) override;
  // There is no settings page for the app on the desktop; logged only.
  void OpenAppSettings() override;
};
