#pragma once
// The persistent key-value preferences store: 32-bit ints, 32-bit floats and strings.
// Writes stay in memory until Save(). A read of a key held with another type gives the
// default. Main thread only.

#include <cstdint>
#include <string>

class Prefs {
 public:
  virtual ~Prefs() = default;

  virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key,
                                const std::string& defaultValue = "") const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Flushes every write to disk. Returns false (and logs why) when the file cannot be written.
  virtual bool Save() = 0;
};
