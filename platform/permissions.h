#pragma once
// The runtime-permission helper: check a permission, ask the user through the system prompt,
// and open the app's page of the system settings. Main thread only; answers are delivered on
// the main thread.

#include <functional>
#include <string>

// The user's answer to the system prompt. NotYetDecided: the prompt was dismissed and the
// user may still be asked again.
enum class PermissionAnswer { Denied = 0, Granted = 1, NotYetDecided = 2 };

class Permissions {
 public:
  virtual ~Permissions() = default;

  // Whether `permission` (e.g. "android.permission.WRITE_EXTERNAL_STORAGE") is granted now.
  virtual bool CheckPermission(const std::string& permission) const = 0;
  // Shows the system prompt; `answer` runs once, later, with the user's answer.
  virtual void RequestPermission(const std::string& permission,
                                 std::function<void(PermissionAnswer)> answer) = 0;
  // Opens the app's page of the system settings, where the user can grant it by hand.
  virtual void OpenAppSettings() = 0;
};
