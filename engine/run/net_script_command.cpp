/*
 * Keeps one replaceable callback in a function-local static and adds the `net` command. The
 * command's check lets through just "on" and "off" when the script is read, so at run time a word
 * other than "on" can be taken as off.
 */
#include "engine/run/net_script_command.h"

#include "engine/run/script.h"
#include "engine/run/trace.h"

namespace {

std::function<void(bool)>& Switch() {
  static std::function<void(bool)> setOnline;
  return setOnline;
}

Routine Net(ScriptRunner&, ScriptLine line) {
  bool online = line.args.at(0) == "on";
  if (Switch()) Switch()(online);
  Trace::Emit("net", {{"online", online}});
  co_return;
}

}  // namespace

void RegisterNetScriptCommand(std::function<void(bool online)> setOnline) {
  Switch() = std::move(setOnline);
  ScriptRunner::RegisterCommand(
      "net", {1, 1, "net on|off",
              [](const std::vector<std::string>& args) -> std::string {
                return args.at(0) == "on" || args.at(0) == "off" ? "" : "net takes on or off";
              },
              Net});
}
