#include "engine/core/process_reset.h"

#include <vector>

namespace {

// A function-local list: registrations run during static initialisation, in any file order.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

ProcessReset::ProcessReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
}

void ProcessReset::RunAll() {
  for (const auto& reset : Resets()) reset();
}
