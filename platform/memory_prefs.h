#pragma once
// The typed in-memory preferences store that the file-backed store and the test double
// share. A key holds one type at a time: a Set of another type replaces it. Saving is left
// to the subclass.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/prefs.h"

class MemoryPrefs : public Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  // Whether a write changed anything since the last MarkSaved (or ReplaceValues).
  bool HasUnsavedChanges() const { return unsavedChanges; }
  const std::map<std::string, Value>& Values() const { return values; }

 protected:
  void MarkSaved() { unsavedChanges = false; }
  // Takes over values read from storage; they count as saved.
  void ReplaceValues(std::map<std::string, Value> loaded);

 private:
  void Put(const std::string& key, Value value);

  std::map<std::string, Value> values;
  bool unsavedChanges = false;
};
