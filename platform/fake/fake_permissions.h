#pragma once
// Permissions a test grants or withholds, and a system prompt whose answer it scripts. With
// `autoAnswer` set, a request is answered through the main-thread queue (the next frame);
// unset, it waits for Answer(). A Granted answer also grants the permission.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/liveness.h"
#include "platform/permissions.h"

class FakePermissions : public Permissions {
 public:
  bool CheckPermission(const std::string& permission) const override;
  void RequestPermission(const std::string& permission,
                         std::function<void(PermissionAnswer)> answer) override;
  void OpenAppSettings() override { ++openAppSettingsCount; }

  void SetGranted(const std::string& permission, bool granted);
  // Answers every request still waiting, oldest first. Returns how many were answered.
  int Answer(PermissionAnswer answer);
  int PendingCount() const { return static_cast<int>(pending.size()); }

  std::optional<PermissionAnswer> autoAnswer;
  std::vector<std::string> requested;
  int openAppSettingsCount = 0;

 private:
  struct Pending {
    std::string permission;
    std::function<void(PermissionAnswer)> answer;
  };
  void Deliver(const std::string& permission, PermissionAnswer answer,
               const std::function<void(PermissionAnswer)>& callback);

  Liveness lifetime;
  std::set<std::string> granted;
  std::vector<Pending> pending;
};
