#pragma once
// The preferences kept in the browser's local storage for the page's origin, as one JSON
// document under one key: read at start, written whole by Save (a single storage write, so
// a closed tab leaves either the old or the new document). Main thread only.

#include "platform/memory_prefs.h"

#include <string>

class WebPrefs : public MemoryPrefs {
 public:
  static constexpr const char* STORAGE_KEY = "rhymebox.prefs";

  WebPrefs();
  bool Save() override;

  // The document's form: {"key": 3, "other": "text", "float": {"f": 0.5}}. Parse keeps every
  // value of a known form and skips the rest; false for a document that is not an object.
  static bool Parse(const std::string& text, std::map<std::string, Value>& values);
  static std::string Serialize(const std::map<std::string, Value>& values);
};
