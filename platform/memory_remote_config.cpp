/*
 * Answers typed reads from a single JSON object and lets subclasses replace, merge or edit its
 * members. The getters look a key up through Find and check the JSON type before converting, so a
 * wrong type or an out-of-range number falls back to the caller's default.
 */
#include "platform/memory_remote_config.h"

#include <cmath>
#include <limits>

// The pointer leads into `values`, so use it before the values are changed again.
const nlohmann::json* MemoryRemoteConfig::Find(const std::string& key) const {
  auto it = values.find(key);
  return it == values.end() ? nullptr : &*it;
}

std::string MemoryRemoteConfig::GetString(const std::string& key,
                                          const std::string& defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (!value || !value->is_string()) return defaultValue;
  return value->get<std::string>();
}

bool MemoryRemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (!value || !value->is_boolean()) return defaultValue;
  return value->get<bool>();
}

int32_t MemoryRemoteConfig::GetInt(const std::string& key, int32_t defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (!value) return defaultValue;
  // The library also counts unsigned numbers as integers, so they are tested first; a huge one
  // read as int64_t could wrap into range. 3000000000 is above 2147483647 and gives the default.
  if (value->is_number_unsigned()) {
    uint64_t number = value->get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return defaultValue;
    return static_cast<int32_t>(number);
  }
  if (value->is_number_integer()) {
    int64_t number = value->get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
      return defaultValue;
    }
    return static_cast<int32_t>(number);
  }
  // A number stored as floating point, such as 5.0, ends here too.
  return defaultValue;
}

float MemoryRemoteConfig::GetFloat(const std::string& key, float defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (!value || !value->is_number()) return defaultValue;
  double number = value->get<double>();
  // Converting a double outside the float range is undefined; such a value is not a float.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    return defaultValue;
  }
  return static_cast<float>(number);
}

void MemoryRemoteConfig::ReplaceValues(nlohmann::json document) {
  // `values` must stay an object, because writing a member by key into an array or a number
  // throws.
  values = document.is_object() ? std::move(document) : nlohmann::json::object();
}

void MemoryRemoteConfig::MergeValues(const nlohmann::json& document) {
  if (!document.is_object()) return;
  // Members are replaced whole, without merging nested objects. A null overrides as well, after
  // which the typed reads give their defaults.
  for (const auto& [key, value] : document.items()) values[key] = value;
}

void MemoryRemoteConfig::SetValue(const std::string& key, nlohmann::json value) {
  values[key] = std::move(value);
}

void MemoryRemoteConfig::RemoveValue(const std::string& key) {
  values.erase(key);
}
