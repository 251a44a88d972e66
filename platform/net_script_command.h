#pragma once
// The script command "net on|off": turns the network as the app sees it on or off, so that
// offline behaviour can be driven from a script. Off, the web client refuses connections
// (and ends running transfers) and the host reports no reachability.

#include <functional>

// `setHostOnline` updates the host's reachability; the web client is Services().web.
// Idempotent.
void RegisterNetScriptCommand(std::function<void(bool online)> setHostOnline);
