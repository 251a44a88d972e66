#pragma once
// The trace: one JSON object per line for what a person would notice (scene loads, taps,
// dialogs, downloads...). Tests, the demo and scripted runs read it. Main thread only.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Trace {

// Writes the trace to a file, or to stdout for "-". Without a sink, events are only kept
// for listeners.
bool OpenFile(const std::string& path);
void Close();

// Emits {"event": name, "t": seconds since start, ...fields}.
void Emit(const std::string& name, nlohmann::json fields = nlohmann::json::object());

// Called for every event (the script's wait-for, tests). Returns an id for RemoveListener.
int AddListener(std::function<void(const nlohmann::json&)> listener);
void RemoveListener(int id);
void ClearListeners();

}  // namespace Trace
