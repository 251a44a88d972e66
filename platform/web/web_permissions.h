#pragma once
// Runtime permissions in a browser tab: the page's own storage needs none, so every check
// answers granted and a request is answered granted on the next frame.

#include "platform/permissions.h"

class WebPermissions : public Permissions {
 public:
  bool CheckPermission(const std::string& permission) const override;
  void RequestPermission(const std::string& permission,
                         std::function<void(PermissionAnswer)> answer) override;
  // A page has no settings page of the app's own; logged only.
  void OpenAppSettings() override;
};
