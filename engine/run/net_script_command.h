#pragma once
// The script command "net on|off": turns the network as the app sees it on or off, so that
// offline behaviour can be driven from a script.

#include <functional>

// `setOnline` is called on the main thread with the new state (the program turns its web
// client and its host's reachability with it). Registering again replaces it.
void RegisterNetScriptCommand(std::function<void(bool online)> setOnline);
