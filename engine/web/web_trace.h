#pragma once
// The page's trace: each event is written to the browser's console as one line, the fixed
// prefix "rhymebox-trace " and the JSON object, and is kept so that the whole trace can be
// saved as a file of JSON lines through the browser's downloads: the script command
// `save-trace [FILE]` (rhymebox-trace.jsonl by default) or, from the console,
// Module.saveTrace(FILE). Main thread only.

namespace WebTrace {

// Sends every trace event to the page and adds the script command.
void Install();

}  // namespace WebTrace
