// The settings: a user's settings file, then a command line (one argument a line) whose
// --set values go over it, as the program reads them at start. Every typed read of every
// key answers, and a secret's value never reaches the log's description of it.

#include <vector>

#include "foundation/app_constants.h"
#include "foundation/songs_constants.h"
#include "fuzz/fuzz_support.h"
#include "monetisation/ad_ids.h"
#include "platform/settings.h"
#include "shell/program_options.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file, a NUL byte, then the command line.
  std::string input = fuzz::Text(data, size);
  size_t split = input.find('\0');
  std::string file = input.substr(0, split);
  std::vector<std::string> args = {"rhymebox"};
  if (split != std::string::npos) {
    std::string rest = input.substr(split + 1);
    for (size_t start = 0; start <= rest.size();) {
      size_t end = rest.find('\n', start);
      if (end == std::string::npos) end = rest.size();
      args.push_back(rest.substr(start, end - start));
      start = end + 1;
    }
  }

  Settings& settings = Settings::Get();
  settings.Clear();
  settings.MergeText(file, "settings.json");

  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ProgramOptions options;
  std::string error;
  if (options.Parse(static_cast<int>(args.size()), argv.data(), error)) {
    for (const std::string& assignment : options.settings) {
      fuzz::Check(settings.MergeAssignment(assignment), "an accepted --set value merges");
    }
  } else {
    fuzz::Check(!error.empty(), "a refused command line says why");
  }

  std::vector<std::string> keys = args;
  for (const char* key : {"cdn_host", "support_mail", "package_id", "kidoz_security_token"})
    keys.push_back(key);
  for (std::string key : keys) {
    if (auto eq = key.find('='); eq != std::string::npos) key = key.substr(0, eq);
    (void)settings.String(key, "fallback");
    (void)settings.Int(key, 7);
    (void)settings.Float(key, 7.0f);
    (void)settings.Bool(key, true);
    std::string described = settings.Describe(key);
    if (Settings::IsSecretKey(key)) {
      fuzz::Check(described == "<hidden>", "a secret is never described");
    }
  }
  // The values the app takes from the settings, each run of it afresh.
  AppScope app;
  AppConstants::ApplySettings(settings);
  SongsActivity::Constants::ApplySettings(settings);
  AdIds::ApplySettings(settings);
  return 0;
}
