#pragma once
// Remote settings held as one JSON object, read with strict typing: a bool read needs a JSON
// bool, an int read an integer in the int32 range, a float read any number in the float
// range, a string read a string. Anything else gives the default. The desktop store and the
// test double both build on it.

#include <nlohmann/json.hpp>

#include <string>

#include "platform/remote_config.h"

class MemoryRemoteConfig : public RemoteConfig {
 public:
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  bool GetBool(const std::string& key, bool defaultValue) const override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  float GetFloat(const std::string& key, float defaultValue) const override;

  // The active values, a JSON object.
  const nlohmann::json& Values() const { return values; }

 protected:
  // Replaces every value; a document that is not an object leaves no values.
  void ReplaceValues(nlohmann::json document);
  // Overrides key by key with the members of `document` (ignored unless it is an object).
  void MergeValues(const nlohmann::json& document);
  void SetValue(const std::string& key, nlohmann::json value);
  void RemoveValue(const std::string& key);

 private:
  const nlohmann::json* Find(const std::string& key) const;

  nlohmann::json values = nlohmann::json::object();
};
