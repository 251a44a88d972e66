// The script parser: any text is either read into lines of known commands with arguments
// their checks accept, or refused with the line number.

#include "engine/run/net_script_command.h"
#include "engine/run/script.h"
#include "engine/run/ui_script_commands.h"
#include "fuzz/fuzz_support.h"

// Fills the command table that the test below looks each parsed line up in, so it has to run
// before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  RegisterCoreScriptCommands();
  RegisterUIScriptCommands();
  RegisterNetScriptCommand(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ScriptRunner::Parse(fuzz::Text(data, size), lines, error)) {
    fuzz::Check(error.rfind("line ", 0) == 0, "a refused script names the line");
    return 0;
  }
  const auto& commands = ScriptRunner::Commands();
  int previous = 0;
  for (const ScriptLine& line : lines) {
    auto command = commands.find(line.command);
    fuzz::Check(command != commands.end(), "every line is a known command");
    int count = static_cast<int>(line.args.size());
    // A negative maxArgs means no upper limit: with minArgs 1 and maxArgs -1, one or fifty
    // arguments pass and none fails.
    fuzz::Check(count >= command->second.minArgs &&
                    (command->second.maxArgs < 0 || count <= command->second.maxArgs),
                "every line has an accepted number of arguments");
    // Starting from 0, this demands numbers of at least 1 that strictly rise. Gaps are fine: 1, 4,
    // 5 passes, while 4, 4 does not.
    fuzz::Check(line.number > previous, "lines keep their order and numbers");
    previous = line.number;
  }
  return 0;
}
