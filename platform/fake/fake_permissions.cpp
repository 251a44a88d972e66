/*
 * A request is answered through the queue when autoAnswer is set, and otherwise waits for Answer.
 * Both ways end in Deliver, which records a grant before the callback, so a check made there
 * already sees it.
 */
#include "platform/fake/fake_permissions.h"

bool FakePermissions::CheckPermission(const std::string& permission) const {
  return granted.contains(permission);
}

void FakePermissions::SetGranted(const std::string& permission, bool isGranted) {
  if (isGranted) {
    granted.insert(permission);
  } else {
    granted.erase(permission);
  }
}

void FakePermissions::RequestPermission(const std::string& permission,
                                        std::function<void(PermissionAnswer)> answer) {
  requested.push_back(permission);
  if (autoAnswer) {
    PermissionAnswer scripted = *autoAnswer;
    lifetime.Post([this, permission, scripted, answer] { Deliver(permission, scripted, answer); });
    return;
  }
  pending.push_back({permission, std::move(answer)});
}

int FakePermissions::Answer(PermissionAnswer answer) {
  std::vector<Pending> waiting;
  // Emptied first, so a request made inside a callback waits for the next Answer and does not
  // disturb this loop.
  waiting.swap(pending);
  for (const Pending& request : waiting) Deliver(request.permission, answer, request.answer);
  return static_cast<int>(waiting.size());
}

void FakePermissions::Deliver(const std::string& permission, PermissionAnswer answer,
                              const std::function<void(PermissionAnswer)>& callback) {
  // A refusal does not withdraw an earlier grant; SetGranted with false does.
  if (answer == PermissionAnswer::Granted) granted.insert(permission);
  if (callback) callback(answer);
}
