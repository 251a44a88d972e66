#pragma once
// The program's settings: the built-in values (assets/settings.json), a user file over them
// and `--set key=value` assignments over that. Values are JSON; the typed reads are lenient
// where a setting was typed by hand (a string read also takes a number or a bool, an int read
// also takes an integral float). Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

class Settings {
 public:
  static Settings& Get();
  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Merges a JSON object file over the current values. Returns false with a logged reason.
  bool MergeFile(const std::string& path);
  // The same for a document's text; `origin` names it in the log.
  bool MergeText(const std::string& text, const std::string& origin);
  // "key=value": value parsed as JSON when it parses (numbers, true/false), else a string.
  bool MergeAssignment(const std::string& assignment);
  // The caller includes <nlohmann/json.hpp> to pass a value.
  void Set(const std::string& key, nlohmann::json value);
  std::string String(const std::string& key, const std::string& fallback = "") const;
  int32_t Int(const std::string& key, int32_t fallback = 0) const;
  // For byte counts past 2 GiB; a float value must be integral.
  int64_t Int64(const std::string& key, int64_t fallback = 0) const;
  float Float(const std::string& key, float fallback = 0) const;
  bool Bool(const std::string& key, bool fallback = false) const;
  bool Has(const std::string& key) const;
  void Clear();

  // Whether a setting of this name holds a credential (a token, secret, password...), whose
  // value must never reach a log.
  static bool IsSecretKey(const std::string& key);
  // The value as it may be logged: hidden for secret keys.
  std::string Describe(const std::string& key) const;

 private:
  const nlohmann::json* Find(const std::string& key) const;

  // A JSON object of every value (held through a pointer so that users of this header need
  // not parse the JSON library).
  std::unique_ptr<nlohmann::json> values;
};
