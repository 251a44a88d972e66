/*
 * Keeps preferences in a map from key to a typed value and tracks whether they differ from what
 * was last saved. The setters all go through Put, which raises the unsaved flag when a value
 * really changes; deletions raise it when something was removed. Loading through ReplaceValues
 * clears it.
 */
#include "platform/memory_prefs.h"

#include "engine/core/compat.h"

namespace {

// Floats compare by their bits, so that writing NaN again or -0 over 0 is seen for what it is.
bool SameValue(const MemoryPrefs::Value& a, const MemoryPrefs::Value& b) {
  // Equal types are settled first, so the std::get<float> on `b` below cannot throw.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return compat::BitCast<uint32_t>(*fa) == compat::BitCast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

int32_t MemoryPrefs::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // The stored type must match exactly, with no conversion: a key set as the float 2.0 gives the
  // default here.
  const int32_t* value = std::get_if<int32_t>(&it->second);
  return value ? *value : defaultValue;
}

float MemoryPrefs::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string MemoryPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

void MemoryPrefs::SetInt(const std::string& key, int32_t value) {
  Put(key, value);
}
void MemoryPrefs::SetFloat(const std::string& key, float value) {
  Put(key, value);
}
void MemoryPrefs::SetString(const std::string& key, const std::string& value) {
  Put(key, value);
}

bool MemoryPrefs::HasKey(const std::string& key) const {
  return values.contains(key);
}

void MemoryPrefs::DeleteKey(const std::string& key) {
  if (values.erase(key) > 0) unsavedChanges = true;
}

void MemoryPrefs::DeleteAll() {
  // Clearing an empty store changes nothing, so it must not ask for a save.
  if (values.empty()) return;
  values.clear();
  unsavedChanges = true;
}

void MemoryPrefs::ReplaceValues(std::map<std::string, Value> loaded) {
  values = std::move(loaded);
  unsavedChanges = false;
}

void MemoryPrefs::Put(const std::string& key, Value value) {
  auto it = values.find(key);
  // A missing key counts as a change even when the new value equals a getter's default, so
  // SetInt("a", 0) on an empty store stores the 0 and raises the flag.
  if (it != values.end() && SameValue(it->second, value)) return;
  values[key] = std::move(value);
  unsavedChanges = true;
}
