/*
 * Registers a script command that switches the web client and the host's reachability together,
 * then emits a trace event.
 */
#include "platform/net_script_command.h"

#include "engine/script.h"
#include "engine/trace.h"
#include "platform/platform.h"
#include "platform/web.h"

namespace {

// Shared by registration and the command, which is a plain function and captures nothing.
std::function<void(bool)>& HostSwitch() {
  static std::function<void(bool)> setHostOnline;
  return setHostOnline;
}

Routine Net(ScriptRunner&, ScriptLine line) {
  // The argument check at registration admits "on" or "off", so anything else means off.
  bool online = line.args.at(0) == "on";
  if (Services().web != nullptr) Services().web->SetOnline(online);
  if (HostSwitch()) HostSwitch()(online);
  Trace::Emit("net", {{"online", online}});
  co_return;
}

}  // namespace

void RegisterNetScriptCommand(std::function<void(bool online)> setHostOnline) {
  HostSwitch() = std::move(setHostOnline);
  ScriptRunner::RegisterCommand(
      "net", {1, 1, "net on|off",
              [](const std::vector<std::string>& args) -> std::string {
                return args.at(0) == "on" || args.at(0) == "off" ? "" : "net takes on or off";
              },
              Net});
}
