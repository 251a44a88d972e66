#pragma once
// The preferences store of the desktop program: "prefs.json" in the data dir, shaped
// {"ints":{...},"floats":{...},"strings":{...}} with every key in one map only. Writes stay
// in memory until Save(), which replaces the file atomically and skips the write when
// nothing changed. A file that does not parse is kept aside as "prefs.json.corrupt-<N>" and the
// store starts empty; a file with some values of the wrong type or shape is kept aside too,
// but every other value is loaded (and written back at once). Main thread only.

#include <map>
#include <string>
#include <vector>

#include "platform/memory_prefs.h"

class JsonPrefs : public MemoryPrefs {
 public:
  static constexpr const char* FILE_NAME = "prefs.json";

  explicit JsonPrefs(const std::string& dataDir);

  bool Save() override;
  const std::string& Path() const { return path; }

  // The file's text to values: "" when it is a JSON object (nested no deeper than
  // JsonDocument::MAX_DEPTH), else the reason. Every value of the right type and shape is
  // loaded; each other one is left out with a line in `dropped` (when given). What
  // SerializeDocument writes parses to the same values.
  static std::string ParseDocument(const std::string& text, std::map<std::string, Value>& values,
                                   std::vector<std::string>* dropped = nullptr);
  static std::string SerializeDocument(const std::map<std::string, Value>& values);

 private:
  void Load();
  void MoveAside(const std::string& reason, const char* outcome);

  std::string path;
};
