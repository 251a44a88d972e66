/*
 * Parses KEY=VALUE words into ordered pairs and hands them to a replaceable sender callback. The
 * same parser runs twice: as the command's check when the script is read, and again in the routine
 * to get the pairs.
 */
#include "engine/run/push_script_command.h"

#include "engine/run/script.h"
#include "engine/run/trace.h"

#include <nlohmann/json.hpp>

namespace {

std::function<std::string(const PushData&)>& Sender() {
  static std::function<std::string(const PushData&)> send;
  return send;
}

Routine Push(ScriptRunner& runner, ScriptLine line) {
  PushData data;
  // The result can be ignored: the check has already refused lines with malformed arguments.
  ParsePushArguments(line.args, data);
  std::string error = Sender() ? Sender()(data) : "no push service in this run";
  if (!error.empty()) {
    runner.Fail("push: " + error);
    co_return;
  }
  // The trace gets the keys without their values, in argument order; a list needs EmitJson.
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& pair : data) keys.push_back(pair.first);
  Trace::EmitJson("push_sent", {{"keys", keys}});
  co_return;
}

}  // namespace

std::string ParsePushArguments(const std::vector<std::string>& args, PushData& data) {
  data.clear();
  for (const std::string& arg : args) {
    size_t equals = arg.find('=');
    if (equals == std::string::npos) return "\"" + arg + "\" is not KEY=VALUE";
    if (equals == 0) return "\"" + arg + "\" has no key";
    // link=a=b gives key link and value a=b; link= gives an empty value.
    data.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
  }
  return "";
}

void RegisterPushScriptCommand(std::function<std::string(const PushData& data)> send) {
  Sender() = std::move(send);
  ScriptRunner::RegisterCommand("push", {1, -1, "push KEY=VALUE...",
                                         [](const std::vector<std::string>& args) {
                                           PushData data;
                                           return ParsePushArguments(args, data);
                                         },
                                         Push});
}
