#pragma once
// The script command "push KEY=VALUE...": sends the running app one push message whose data
// part holds those pairs in order, the way the platform's push service would deliver it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

using PushData = std::vector<std::pair<std::string, std::string>>;

// `send` is called on the main thread with the pairs; it returns "" once the message is on
// its way, else why not (the script then fails). Registering again replaces it.
void RegisterPushScriptCommand(std::function<std::string(const PushData& data)> send);

// Splits "KEY=VALUE" arguments at their first '='. Returns "" or what is wrong with them (an
// argument without '=' or with an empty key).
std::string ParsePushArguments(const std::vector<std::string>& args, PushData& data);
