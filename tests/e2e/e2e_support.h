#pragma once
// What the end-to-end tests share: the demo content they serve and reading back what the
// program wrote.

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The demo content in the build folder, made by tools/make-demo-content on first use (callers
// that start together wait for one another). False when it could not be made.
inline bool MakeDemoContent(const std::filesystem::path& content) {
  std::string make = std::string(RHYMEBOX_SOURCE_DIR) + "/tools/make-demo-content " +
                     content.string() + " >/dev/null";
  return std::system(make.c_str()) == 0;
}

inline std::filesystem::path DemoContentDir() {
  return std::filesystem::path(RHYMEBOX_BINARY_DIR) / "demo-content";
}

// The environment a command line starts the program in: no display or sound card, and leaks
// inside fontconfig and libVLC are not ours.
inline std::string ProgramEnv() {
  // The texts in English whatever the tester's locale: the scripts wait for English texts.
  return std::string(
             "LC_ALL=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
             "LSAN_OPTIONS=suppressions=") +
         RHYMEBOX_SOURCE_DIR + "/tests/lsan.supp ";
}

// Options that set a content host no server answers on (the discard port of loopback): a run
// that downloads nothing gets no "no content server" notice, and a download fails at once.
inline std::string RefusingContentHost() {
  return " --set cdn_host=http://127.0.0.1:9";
}

// The whole file, or "" when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The trace the program wrote: one JSON event a line, in order. A line that is not JSON throws,
// so that a garbled trace fails the test that reads it.
inline std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
  std::vector<nlohmann::json> trace;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
  return trace;
}

// The events of `trace` called `event`, in order.
inline std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& trace,
                                               const std::string& event) {
  std::vector<nlohmann::json> out;
  for (const auto& e : trace) {
    if (e.value("event", "") == event) out.push_back(e);
  }
  return out;
}

// The "name" field of each event called `event` (the video, for the download and player events).
inline std::vector<std::string> NamesOf(const std::vector<nlohmann::json>& trace,
                                        const std::string& event) {
  std::vector<std::string> out;
  for (const auto& e : EventsNamed(trace, event)) out.push_back(e.value("name", ""));
  return out;
}
