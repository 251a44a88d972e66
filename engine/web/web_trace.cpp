/*
 * Sends each trace event to the page as JSON text and adds the script command that saves the
 * trace, whose argument is checked at registration and used by SaveTrace.
 */
#include "engine/web/web_trace.h"

#include "engine/run/script.h"
#include "engine/run/trace.h"
#include "engine/web/web_calls.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

constexpr const char* DEFAULT_FILE = "rhymebox-trace.jsonl";

// The line is taken by value, so the coroutine's frame holds its own copy of the arguments. There
// is no suspension of its own between the save and the end.
Routine SaveTrace(ScriptRunner& runner, ScriptLine line) {
  std::string file = line.args.empty() ? DEFAULT_FILE : line.args[0];
  if (!rb_web_trace_save(file.c_str())) runner.Fail("the browser did not save the trace");
  co_return;
}

}  // namespace

void WebTrace::Install() {
  Trace::AddListener([](const nlohmann::json& event) { rb_web_trace(event.dump().c_str()); });
  ScriptRunner::RegisterCommand(
      "save-trace", {0, 1, "save-trace [FILE]",
                     [](const std::vector<std::string>& args) -> std::string {
                       // The browser names the download; a folder is not its to choose.
                       if (!args.empty() &&
                           (args[0].empty() || args[0].find_first_of("/\\") != std::string::npos))
                         return "save-trace takes a file name without folders";
                       return "";
                     },
                     SaveTrace});
}
