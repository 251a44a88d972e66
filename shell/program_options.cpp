/*
 * Turns the command line into option fields through a table that maps each option name to a
 * setter. Parse walks the arguments once, finds the value inline or in the next argument, and lets
 * the setter accept or refuse it. It stops at the first error, and fields set before that keep
 * their values. Repeating a single-value option replaces the earlier value, while "--set" adds to
 * a list.
 */
#include "shell/program_options.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace {

struct Option {
  bool takesValue;
  // Returns false to refuse the value. The flag setters return the result of assigning true, so
  // they succeed.
  std::function<bool(ProgramOptions&, const std::string&)> apply;
};

const std::map<std::string, Option>& Table() {
  static const std::map<std::string, Option> table = {
      {"--headless",
       {false, [](ProgramOptions& o, const std::string&) { return o.headless = true; }}},
      {"--help", {false, [](ProgramOptions& o, const std::string&) { return o.help = true; }}},
      {"-h", {false, [](ProgramOptions& o, const std::string&) { return o.help = true; }}},
      {"--debug-log",
       {false, [](ProgramOptions& o, const std::string&) { return o.debugLog = true; }}},
      {"--data-dir",
       {true,
        [](ProgramOptions& o, const std::string& v) {
          o.dataDir = v;
          return true;
        }}},
      {"--trace",
       {true,
        [](ProgramOptions& o, const std::string& v) {
          o.tracePath = v;
          return true;
        }}},
      {"--script",
       {true,
        [](ProgramOptions& o, const std::string& v) {
          o.scriptPath = v;
          return true;
        }}},
      {"--remote-config",
       {true,
        [](ProgramOptions& o, const std::string& v) {
          o.remoteConfigPath = v;
          return true;
        }}},
      {"--size",
       {true,
        [](ProgramOptions& o, const std::string& v) {
          o.size = v;
          return true;
        }}},
      {"--assets",
       {true,
        [](ProgramOptions& o, const std::string& v) {
          o.assetsDir = v;
          return true;
        }}},
      {"--set",
       {true,
        [](ProgramOptions& o, const std::string& v) {
          // The '=' test comes first because front() must not be called on an empty string. "=x"
          // is refused for its empty key, but "key=" passes as an empty value.
          if (v.find('=') == std::string::npos || v.front() == '=') return false;
          o.settings.push_back(v);
          return true;
        }}},
      {"--quit-after",
       {true,
        [](ProgramOptions& o, const std::string& v) {
          char* end = nullptr;
          o.quitAfter = std::strtod(v.c_str(), &end);
          // The whole text must be a number: "5s" stops at 's' and is refused. Empty text parses
          // as 0 and fails the range test, as do negative numbers.
          return end && *end == '\0' && o.quitAfter > 0;
        }}},
  };
  return table;
}

}  // namespace

bool ProgramOptions::Parse(int argc, char** argv, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    // Only the first '=' splits, so "--set=a=b" gives the option "--set" and the value "a=b".
    // Arguments without the leading "--" stay whole.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    auto option = Table().find(arg);
    if (option == Table().end()) {
      error = "unknown option '" + arg + "'";
      return false;
    }
    if (option->second.takesValue && !inlineValue) {
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      // Advancing i keeps the value from being read as an option next time round. It is taken as
      // it stands, even if it starts with dashes.
      value = argv[++i];
    }
    if (!option->second.apply(*this, value)) {
      error = "bad value '" + value + "' for " + arg;
      return false;
    }
  }
  return true;
}

std::string ProgramOptions::Usage() {
  return "usage: rhymebox [options]\n"
         "       rhymebox push [--data-dir DIR] KEY=VALUE...  (send the app a push message)\n"
         "  --headless             run without a window or sound\n"
         "  --data-dir DIR         where the app keeps its data (default $XDG_DATA_HOME/rhymebox)\n"
         "  --trace FILE|-         write what happens as JSON lines (- for standard output)\n"
         "  --script FILE          drive the session with a script of commands\n"
         "  --quit-after SECONDS   quit after this many seconds\n"
         "  --remote-config FILE   remote settings to use (a JSON object of key -> value)\n"
         "  --set KEY=VALUE        override a built-in setting (repeatable)\n"
         "  --size WxH             the window's (or the headless picture's) size, e.g. 1280x720\n"
         "  --assets DIR           the assets folder (default ../share/rhymebox beside the "
         "program)\n"
         "  --debug-log            keep the diagnostic log on\n"
         "  --help                 show this text\n";
}

std::string ProgramOptions::UserSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require, and the path falls back to
  // HOME.
  if (config && config[0] == '/') return std::string(config) + "/rhymebox/settings.json";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.config/rhymebox/settings.json";
  return "";
}
