#pragma once
// Scripted sessions: a text file of commands, one per line, that drives the app as a person
// would ("wait 2", "wait-for scene_loaded 10", "tap video_3", "quit"). Blank lines and lines
// starting with '#' are skipped. The command table grows by a row: RegisterCommand.

#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ScriptLine {
  int number = 0;
  std::string command;
  std::vector<std::string> args;
};

class ScriptRunner;

struct ScriptCommand {
  // Argument count accepted; maxArgs < 0 means any number.
  int minArgs = 0;
  int maxArgs = 0;
  std::string usage;  // e.g. "wait SECONDS"
  // Checks the arguments when the script is read; returns an error text or "".
  std::function<std::string(const std::vector<std::string>&)> check;
  // Runs the command; may wait. A failure calls runner.Fail(message).
  std::function<Routine(ScriptRunner& runner, ScriptLine line)> run;
};

class ScriptRunner : public Component {
 public:
  // The command table shared by every runner.
  static void RegisterCommand(const std::string& name, ScriptCommand command);
  static const std::map<std::string, ScriptCommand>& Commands();

  // Reads a script. On a bad line returns false with "line N: message" in `error`.
  static bool Parse(const std::string& text, std::vector<ScriptLine>& lines, std::string& error);

  void SetScript(std::vector<ScriptLine> lines) { lines_ = std::move(lines); }
  // Called once the script has run out or failed: exit code (0 success).
  std::function<void(int exitCode, const std::string& message)> onFinished;

  // Stops the script with a message naming the current line; exit code 2 for a misuse
  // (no such object), 1 for a check that did not hold (a wait-for that timed out).
  void Fail(const std::string& message, int exitCode = 1);
  const ScriptLine& CurrentLine() const { return current_; }

  // Argument helpers for checks.
  static std::optional<double> Number(const std::string& text);

  // A trace event the runner has seen, numbered in order from 1.
  struct SeenEvent {
    uint64_t number = 0;
    nlohmann::json event;
  };
  // The events raised since the previous command began, oldest first: a wait-for also
  // matches those, so "tap X" then "wait-for video_started" sees a video that started within
  // the tap's own frame.
  const std::deque<SeenEvent>& RecentEvents() const { return recent_; }
  // The number of the newest event seen (0 before the first).
  uint64_t LastEventNumber() const { return nextEvent_ - 1; }
  // A wait-for has matched event `number`: no later wait-for matches it or one before it.
  void MarkMatched(uint64_t number) { matched_ = std::max(matched_, number); }
  uint64_t LastMatched() const { return matched_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Routine RunAll();

  std::deque<SeenEvent> recent_;
  uint64_t nextEvent_ = 1;
  // The first event of the command that runs now.
  uint64_t commandStart_ = 1;
  uint64_t matched_ = 0;
  int traceListener_ = 0;

  std::vector<ScriptLine> lines_;
  ScriptLine current_;
  bool failed_ = false;
};

// Registers the core commands (wait, wait-for, quit). Idempotent.
void RegisterCoreScriptCommands();
