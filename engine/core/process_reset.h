#pragma once
// Process-wide state put back to what a fresh process has. A holder of such state registers
// its reset once, from its own source file, with a static ProcessReset; RunAll() runs every
// registered reset in registration order. Test worlds call it before each test, so a new
// holder needs no edit anywhere else. Main thread only.

#include <functional>

class ProcessReset {
 public:
  explicit ProcessReset(std::function<void()> reset);
  ProcessReset(const ProcessReset&) = delete;
  ProcessReset& operator=(const ProcessReset&) = delete;

  static void RunAll();
};
