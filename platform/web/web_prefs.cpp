/*
 * Moves the preferences between the in-memory map of the base class and one JSON text in the
 * browser's storage. The constructor loads the map through Parse; Save writes it back through
 * Serialize, and only when something changed.
 */
#include "platform/web/web_prefs.h"

#include "engine/core/log.h"
#include "platform/web/web_page.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>

WebPrefs::WebPrefs() {
  char* stored = rb_web_local_get(STORAGE_KEY);
  if (!stored) return;
  std::string text = stored;
  std::free(stored);
  std::map<std::string, Value> values;
  if (!Parse(text, values)) {
    Debug::LogWarning("the stored preferences are damaged; starting with the defaults");
  }
  // After damage the map is still empty, because Parse gives up before it adds a value.
  ReplaceValues(std::move(values));
}

bool WebPrefs::Save() {
  if (!HasUnsavedChanges()) return true;
  if (!rb_web_local_set(STORAGE_KEY, Serialize(Values()).c_str())) {
    Debug::LogError("the preferences cannot be kept: the browser's storage refused them");
    return false;
  }
  // Reached only once the browser took the text; after a refusal the changes stay unsaved and the
  // next Save tries again.
  MarkSaved();
  return true;
}

bool WebPrefs::Parse(const std::string& text, std::map<std::string, Value>& values) {
  // With exceptions off, broken text gives a discarded value, which is not an object and so fails
  // the next check.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_object()) return false;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_number_integer()) {
      int64_t n = value.get<int64_t>();
      // An integer outside 32 bits, such as 3000000000, is skipped rather than cut down.
      if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
        values[key] = static_cast<int32_t>(n);
    } else if (value.is_object() && value.size() == 1 && value.contains("f") &&
               value["f"].is_number()) {
      values[key] = value["f"].get<float>();
    }
  }
  return true;
}

std::string WebPrefs::Serialize(const std::map<std::string, Value>& values) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const int32_t* n = std::get_if<int32_t>(&value)) {
      document[key] = *n;
    } else if (const float* f = std::get_if<float>(&value)) {
      // The wrapper keeps the type: a float 2 comes back as a float, not as an integer.
      document[key] = {{"f", *f}};
    } else {
      document[key] = std::get<std::string>(value);
    }
  }
  return document.dump();
}
