/*
 * Parses a script into lines and runs them in order as one routine, with the command table as the
 * link between the two halves. Parse refuses a line whose command is not registered or whose
 * arguments do not fit, so RunAll can look names up and commands can read their numbers without
 * checking again. The outcome goes to onFinished: from Fail, or from RunAll with code 0 when the
 * lines are used up.
 */
#include "engine/script.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

namespace {

std::map<std::string, ScriptCommand>& Table() {
  static std::map<std::string, ScriptCommand> table;
  return table;
}

// Splits a line into words; "double quotes" keep spaces inside one argument.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      // A word is stored once it has begun, even when empty, so `""` makes an empty argument while
      // repeated spaces make none.
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

std::string CheckSeconds(const std::vector<std::string>& args, size_t index) {
  // A missing argument is accepted because `wait-for` may leave out its timeout.
  if (index >= args.size()) return "";
  auto n = ScriptRunner::Number(args[index]);
  if (!n || *n < 0) return "'" + args[index] + "' is not a number of seconds";
  return "";
}

Routine Wait(ScriptRunner&, ScriptLine line) {
  co_await WaitForSecondsRealtime(*ScriptRunner::Number(line.args[0]));
}

// Waits until an event named args[0] appears in the trace, or fails after the timeout.
Routine WaitFor(ScriptRunner& runner, ScriptLine line) {
  std::string name = line.args[0];
  double timeout = line.args.size() > 1 ? *ScriptRunner::Number(line.args[1]) : 30.0;
  // Shared, because the listener and the wait condition each copy the pointer and must see one
  // flag.
  auto seen = std::make_shared<bool>(false);
  // Listening starts here, so an event emitted before this command does not count.
  int id = Trace::AddListener([seen, name](const nlohmann::json& event) {
    if (event.value("event", "") == name) *seen = true;
  });
  double deadline = Time::unscaledTime() + timeout;
  // An event that comes in the frame of the deadline still counts: the flag decides the result
  // below, not the clock.
  auto ready = [seen, deadline] { return *seen || Time::unscaledTime() >= deadline; };
  co_await WaitUntil(ready);
  Trace::RemoveListener(id);
  if (!*seen) runner.Fail("no '" + name + "' event within " + std::to_string(timeout) + " s");
}

Routine Quit(ScriptRunner&, ScriptLine) {
  Engine::Get().Quit();
  co_return;
}

}  // namespace

void ScriptRunner::RegisterCommand(const std::string& name, ScriptCommand command) {
  // Assignment replaces a row of the same name, so registering a command again leaves one row.
  Table()[name] = std::move(command);
}

const std::map<std::string, ScriptCommand>& ScriptRunner::Commands() { return Table(); }

std::optional<double> ScriptRunner::Number(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "2.5" passes; "2.5s" stops short of the end and is refused, as are "inf" and "nan", which
  // from_chars itself accepts.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool ScriptRunner::Parse(const std::string& text, std::vector<ScriptLine>& lines,
                         std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank lines and comments are skipped, so messages give the line number in the
    // text itself.
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    auto words = Split(raw);
    if (words.empty() || words[0][0] == '#') continue;
    auto command = Table().find(words[0]);
    if (command == Table().end()) {
      std::string known;
      for (const auto& [name, c] : Table()) known += (known.empty() ? "" : ", ") + name;
      error = "line " + std::to_string(number) + ": unknown command '" + words[0] +
              "' (commands: " + known + ")";
      return false;
    }
    ScriptLine line{number, words[0], {words.begin() + 1, words.end()}};
    const ScriptCommand& spec = command->second;
    int count = static_cast<int>(line.args.size());
    // With limits 1 and 2, no arguments or three are refused; a negative maximum drops the upper
    // limit.
    if (count < spec.minArgs || (spec.maxArgs >= 0 && count > spec.maxArgs)) {
      error = "line " + std::to_string(number) + ": usage: " + spec.usage;
      return false;
    }
    if (spec.check) {
      std::string problem = spec.check(line.args);
      if (!problem.empty()) {
        error = "line " + std::to_string(number) + ": " + problem + " (usage: " + spec.usage + ")";
        return false;
      }
    }
    lines.push_back(std::move(line));
  }
  return true;
}

void ScriptRunner::Fail(const std::string& message, int exitCode) {
  // A second failure is ignored, so the first message stands.
  if (failed_) return;
  failed_ = true;
  std::string text = "script line " + std::to_string(current_.number) + " (" + current_.command +
                     "): " + message;
  StopAllRoutines();
  if (onFinished) onFinished(exitCode, text);
}

void ScriptRunner::Start() { StartRoutine("script", RunAll()); }

Routine ScriptRunner::RunAll() {
  for (const ScriptLine& line : lines_) {
    // Set before the command runs, because Fail takes the line number and command from it.
    current_ = line;
    Trace::Emit("script", {{"line", line.number}, {"command", line.command}});
    co_await Table().at(line.command).run(*this, line);
    // Keeps a failed script from going on to the next line or reporting success.
    if (failed_) co_return;
  }
  if (onFinished) onFinished(0, "");
}

void RegisterCoreScriptCommands() {
  ScriptRunner::RegisterCommand(
      "wait", {1, 1, "wait SECONDS", [](const auto& args) { return CheckSeconds(args, 0); }, Wait});
  ScriptRunner::RegisterCommand(
      "wait-for",
      {1, 2, "wait-for EVENT [TIMEOUT]", [](const auto& args) { return CheckSeconds(args, 1); },
       WaitFor});
  ScriptRunner::RegisterCommand("quit", {0, 0, "quit", nullptr, Quit});
}
