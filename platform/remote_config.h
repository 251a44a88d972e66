#pragma once
// Remote settings: values fetched by the platform, read by key with a default. A key that
// is absent, or holds a value of another type than the read asks for, gives the default.

#include <cstdint>
#include <string>

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
};
