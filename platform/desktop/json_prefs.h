#pragma once
// The preferences store of the desktop program: "prefs.json" in the data dir, shaped
// {"ints":{...},"floats":{...},"strings":{...}} with every key in one map only. Writes stay
// in memory until Save(), which replaces the file atomically and skips the write when
// nothing changed. A file that does not parse or has another shape is kept aside as
// "prefs.json.corrupt-<N>" and the store starts empty. Main thread only.

#include <map>
#include <string>

#include "platform/memory_prefs.h"

class JsonPrefs : public MemoryPrefs {
 public:
  static constexpr const char* FILE_NAME = "prefs.json";

  explicit JsonPrefs(const std::string& dataDir);

  bool Save() override;
  const std::string& Path() const { return path; }

  // The file's text to values: "" on success, else the reason it is not of our shape (and
  // `values` is then partly filled). What SerializeDocument writes parses to the same values.
  static std::string ParseDocument(const std::string& text, std::map<std::string, Value>& values);
  static std::string SerializeDocument(const std::map<std::string, Value>& values);

 private:
  void Load();
  void MoveAside(const std::string& reason);

  std::string path;
};
