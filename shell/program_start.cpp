/*
 * Prepares a run from the parsed options in a fixed order: debug switch, settings, script
 * commands, script text, trace file. The first step that fails ends the start with exit code 2,
 * and the steps after it do not run. An empty optional is the sign to go on.
 */
#include "shell/program_start.h"

#include "engine/core/log.h"
#include "engine/run/net_script_command.h"
#include "engine/run/push_script_command.h"
#include "engine/run/trace.h"
#include "engine/run/ui_script_commands.h"
#include "platform/settings.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ProgramStart {

// An empty file still gives true, with an empty `text`; when the file cannot be opened, `text`
// keeps what it held. Binary mode hands over line endings as they stand.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

namespace {

bool LoadSettings(const ProgramOptions& options, const std::string& settingsFile,
                  const std::string& userSettingsFile) {
  Settings& settings = Settings::Get();
  if (!settings.MergeFile(settingsFile)) return false;
  if (!userSettingsFile.empty() && std::ifstream(userSettingsFile))
    settings.MergeFile(userSettingsFile);
  // Assignments are merged in the order given; the first bad one ends the loop with the earlier
  // ones already merged.
  for (const std::string& assignment : options.settings) {
    if (!settings.MergeAssignment(assignment)) return false;
  }
  return true;
}

}  // namespace

std::optional<int> Run(const ProgramOptions& options, const std::string& settingsFile,
                       const std::string& userSettingsFile, std::vector<ScriptLine>& script) {
  // Debug lines only with --debug-log: stderr carries warnings and errors.
  Debug::SetEnabled(false);
  if (options.debugLog) Debug::ForceEnabled(true);
  if (!LoadSettings(options, settingsFile, userSettingsFile)) {
    std::fprintf(stderr, "rhymebox: stopped: the settings could not be read (see above)\n");
    return 2;
  }

  RegisterCoreScriptCommands();
  RegisterUIScriptCommands();
  // Switched for real once the services exist, before any script line runs.
  RegisterNetScriptCommand(nullptr);
  RegisterPushScriptCommand(nullptr);
  if (!options.scriptPath.empty()) {
    std::string text;
    if (!ReadFile(options.scriptPath, text)) {
      std::fprintf(stderr, "rhymebox: cannot read the script %s\n", options.scriptPath.c_str());
      return 2;
    }
    std::string error;
    if (!ScriptRunner::Parse(text, script, error)) {
      std::fprintf(stderr, "rhymebox: %s: %s\n", options.scriptPath.c_str(), error.c_str());
      return 2;
    }
  }
  // Opened last, so a start that fails on the settings or the script has not touched the trace
  // path.
  if (!options.tracePath.empty() && !Trace::OpenFile(options.tracePath)) return 2;
  return std::nullopt;
}

}  // namespace ProgramStart
