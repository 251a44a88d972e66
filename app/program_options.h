#pragma once
// The program's command line.

#include <string>
#include <vector>

struct ProgramOptions {
  bool headless = false;
  bool help = false;
  bool debugLog = false;
  std::string dataDir;
  std::string tracePath;
  std::string scriptPath;
  std::string remoteConfigPath;
  std::string assetsDir;
  double quitAfter = 0.0;
  // --size WxH: the headless frame's size or the window's first size; 0 for the default.
  int width = 0;
  int height = 0;
  std::vector<std::string> settings;  // "key=value"

  // Returns false with a message for an unknown option or a missing or bad value.
  bool Parse(int argc, char** argv, std::string& error);
  static std::string Usage();
  // $XDG_CONFIG_HOME/rhymebox/settings.json (or ~/.config/...); "" without a home.
  static std::string UserSettingsPath();
};
