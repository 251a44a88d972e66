#pragma once
// The program's command line.

#include <string>
#include <vector>

struct ProgramOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool virtualClock = false;  // skip idle waits (headless with a script only)
  bool debugLog = false;
  std::string dataDir;
  std::string tracePath;
  std::string scriptPath;
  std::string remoteConfigPath;
  std::string assetsDir;
  std::string size;  // "WIDTHxHEIGHT" of the window or the headless surface
  double quitAfter = 0.0;
  std::vector<std::string> settings;  // "key=value"

  // Returns false with a message for an unknown option or a missing or bad value.
  bool Parse(int argc, char** argv, std::string& error);
  static std::string Usage();
  // $XDG_CONFIG_HOME/rhymebox/settings.json (or ~/.config/...); "" without a home.
  static std::string UserSettingsPath();
};
