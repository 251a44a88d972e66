/*
 * Reads a script into checked lines and runs them one after another as a routine. Parse looks up
 * each command in the shared table and applies its argument limits and check, so commands must be
 * registered before it is called; RunAll later looks the same names up again. While the script
 * runs, the runner records trace events under rising numbers, and `wait-for` searches that record
 * before it waits for new ones. A command reports failure through Fail, which ends the script and
 * calls onFinished.
 */
#include "engine/run/script.h"

#include <nlohmann/json.hpp>

#include "engine/core/compat.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"

#include <fmt/format.h>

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
  // `a "b c" ""` gives three words: a, b c and an empty one. `any` records that a word has begun,
  // which the empty text alone could not show. An unclosed quote runs to the end of the line.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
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
  if (index >= args.size()) return "";
  auto n = ScriptRunner::Number(args[index]);
  if (!n || *n < 0) return "'" + args[index] + "' is not a number of seconds";
  return "";
}

Routine Wait(ScriptRunner&, ScriptLine line) {
  co_await WaitForSecondsRealtime(*ScriptRunner::Number(line.args[0]));
}

// "wait-for EVENT [KEY=VALUE...] [unless=OTHER] [TIMEOUT]": waits until the trace shows an event
// of that name whose fields match (as text), or fails after the timeout (30 s by default). With
// unless=OTHER it fails at once when an OTHER event with the same fields comes first (a
// download_failed instead of the download_done waited for).
struct EventPattern {
  std::string name;
  std::vector<std::pair<std::string, std::string>> fields;
  double timeout = 30.0;
  std::string unless;

  static EventPattern From(const std::vector<std::string>& args) {
    EventPattern p;
    p.name = args[0];
    for (size_t i = 1; i < args.size(); ++i) {
      auto eq = args[i].find('=');
      if (eq != std::string::npos && args[i].substr(0, eq) == "unless") {
        p.unless = args[i].substr(eq + 1);
      } else if (eq != std::string::npos) {
        p.fields.emplace_back(args[i].substr(0, eq), args[i].substr(eq + 1));
      } else if (auto n = ScriptRunner::Number(args[i])) {
        p.timeout = *n;
      }
    }
    return p;
  }
  bool Matches(const nlohmann::json& event) const { return Matches(event, name); }
  bool Matches(const nlohmann::json& event, const std::string& eventName) const {
    // An empty name matches nothing, so a pattern without unless= finds no spoiler.
    if (eventName.empty() || event.value("event", "") != eventName) return false;
    for (const auto& [key, value] : fields) {
      if (!event.contains(key)) return false;
      const auto& v = event[key];
      // Strings compare without their JSON quotes, other kinds as JSON prints them: online=true
      // matches the flag true, and count=3 the number 3.
      std::string text = v.is_string() ? v.get<std::string>() : v.dump();
      if (text != value) return false;
    }
    return true;
  }
};

std::string CheckWaitFor(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].find('=') != std::string::npos) continue;
    auto n = ScriptRunner::Number(args[i]);
    // `x id=3 10` passes; `x 10 id=3` does not, because a bare number has to come last.
    if (!n || *n < 0 || i + 1 != args.size())
      return "'" + args[i] + "' is neither KEY=VALUE nor a final timeout";
  }
  return "";
}

Routine WaitFor(ScriptRunner& runner, ScriptLine line) {
  EventPattern pattern = EventPattern::From(line.args);
  // On the heap because the trace listener and the wait condition each copy the pointer and must
  // see the same flag.
  auto seen = std::make_shared<bool>(false);
  auto spoiler = std::make_shared<nlohmann::json>();
  // Events since the previous command began come first, then those raised from now on.
  for (const ScriptRunner::SeenEvent& e : runner.RecentEvents()) {
    // An event matched by an earlier wait-for is passed over, with those before it, so two equal
    // waits in a row need two events.
    if (e.number <= runner.LastMatched()) continue;
    if (pattern.Matches(e.event)) {
      *seen = true;
      runner.MarkMatched(e.number);
      break;
    }
    if (spoiler->is_null() && pattern.Matches(e.event, pattern.unless)) *spoiler = e.event;
  }
  ScriptRunner* self = &runner;
  int id = Trace::AddListener([seen, spoiler, pattern, self](const nlohmann::json& event) {
    if (*seen || !spoiler->is_null()) return;
    if (pattern.Matches(event)) {
      *seen = true;
      // The runner's own listener came first: this is its newest event.
      self->MarkMatched(self->LastEventNumber());
    } else if (pattern.Matches(event, pattern.unless)) {
      *spoiler = event;
    }
  });
  double deadline = Time::unscaledTime() + pattern.timeout;
  auto ready = [seen, spoiler, deadline] {
    return *seen || !spoiler->is_null() || Time::unscaledTime() >= deadline;
  };
  co_await WaitUntil(ready);
  Trace::RemoveListener(id);
  if (!*seen && !spoiler->is_null()) {
    runner.Fail("'" + pattern.unless + "' came instead of '" + pattern.name +
                "': " + spoiler->dump());
  } else if (!*seen) {
    std::string what = pattern.name;
    for (const auto& [k, v] : pattern.fields) what += " " + k + "=" + v;
    runner.Fail(fmt::format("no '{}' event within {:g} s", what, pattern.timeout));
  }
}

Routine Quit(ScriptRunner&, ScriptLine) {
  Engine::Get().Quit();
  co_return;
}

}  // namespace

void ScriptRunner::RegisterCommand(const std::string& name, ScriptCommand command) {
  Table()[name] = std::move(command);
}

const std::map<std::string, ScriptCommand>& ScriptRunner::Commands() {
  return Table();
}

// The number must use up the whole text: "10" passes, "10s" does not, and neither does an infinity
// or NaN.
std::optional<double> ScriptRunner::Number(const std::string& text) {
  double value = 0;
  auto [end, error] = compat::FromChars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Appends to `lines` without clearing it; when a line is refused, those read before it stay in the
// list.
bool ScriptRunner::Parse(const std::string& text, std::vector<ScriptLine>& lines,
                         std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // With CRLF line endings getline leaves the '\r' in place, and it would become part of the
    // last word.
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
    const ScriptCommand& row = command->second;
    // The count is settled before `check` runs, so a check may index the required arguments
    // directly.
    int count = static_cast<int>(line.args.size());
    if (count < row.minArgs || (row.maxArgs >= 0 && count > row.maxArgs)) {
      error = "line " + std::to_string(number) + ": usage: " + row.usage;
      return false;
    }
    if (row.check) {
      std::string problem = row.check(line.args);
      if (!problem.empty()) {
        error = "line " + std::to_string(number) + ": " + problem + " (usage: " + row.usage + ")";
        return false;
      }
    }
    lines.push_back(std::move(line));
  }
  return true;
}

void ScriptRunner::Fail(const std::string& message, int exitCode) {
  // The first failure wins; later calls neither change the message nor call onFinished again.
  if (failed_) return;
  failed_ = true;
  std::string text =
      "script line " + std::to_string(current_.number) + " (" + current_.command + "): " + message;
  StopAllRoutines();
  if (onFinished) onFinished(exitCode, text);
}

void ScriptRunner::Start() {
  // Added before RunAll starts, so its id is lower than those of this runner's wait-for listeners
  // and Trace calls it first. WaitFor relies on that when it takes the newest number for the event
  // it has just matched.
  traceListener_ = Trace::AddListener([this](const nlohmann::json& event) {
    recent_.push_back({nextEvent_++, event});
  });
  StartRoutine("script", RunAll());
}

void ScriptRunner::OnDestroy() {
  // The listener captures `this`, so it must go before the runner does. Ids start at 1, so 0 means
  // none.
  if (traceListener_) Trace::RemoveListener(traceListener_);
  traceListener_ = 0;
}

Routine ScriptRunner::RunAll() {
  // The loop holds references into lines_ across waits, so the script must not be replaced while
  // it runs.
  for (const ScriptLine& line : lines_) {
    // Keep what came since the previous command began.
    uint64_t keepFrom = commandStart_;
    // If the previous command began at event 5 and the next number is now 8, events 5 to 7 are
    // kept and this command begins at 8, its own `script` event.
    commandStart_ = nextEvent_;
    while (!recent_.empty() && recent_.front().number < keepFrom) recent_.pop_front();
    current_ = line;
    Trace::Emit("script", {{"line", line.number}, {"command", line.command}});
    co_await Table().at(line.command).run(*this, line);
    if (failed_) co_return;
  }
  if (onFinished) onFinished(0, "");
}

void RegisterCoreScriptCommands() {
  ScriptRunner::RegisterCommand(
      "wait", {1, 1, "wait SECONDS", [](const auto& args) { return CheckSeconds(args, 0); }, Wait});
  ScriptRunner::RegisterCommand(
      "wait-for",
      {1, -1, "wait-for EVENT [KEY=VALUE...] [unless=EVENT] [TIMEOUT]", CheckWaitFor, WaitFor});
  ScriptRunner::RegisterCommand("quit", {0, 0, "quit", nullptr, Quit});
}
