#pragma once
// The start both programs share, after their own command-line checks: the settings, the
// script commands, the script and the trace file.

#include "engine/run/script.h"
#include "shell/program_options.h"

#include <optional>
#include <string>
#include <vector>

namespace ProgramStart {

// The whole file into `text`; false when it cannot be opened.
bool ReadFile(const std::string& path, std::string& text);

// Sets the debug log from --debug-log, merges `settingsFile`, then `userSettingsFile` when it
// is named and exists, then the --set assignments; registers the script commands (the net
// and push ones unhooked until the services exist); reads and parses --script into `script`
// and opens --trace. Returns the exit code when the program ends here (after saying why on
// stderr), nothing when it goes on.
std::optional<int> Run(const ProgramOptions& options, const std::string& settingsFile,
                       const std::string& userSettingsFile, std::vector<ScriptLine>& script);

}  // namespace ProgramStart
