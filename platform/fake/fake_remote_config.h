#pragma once
// Remote settings that a test sets key by key, read with the same strict typing as the
// desktop store.

#include "platform/memory_remote_config.h"

class FakeRemoteConfig : public MemoryRemoteConfig {
 public:
  void Set(const std::string& key, nlohmann::json value) { SetValue(key, std::move(value)); }
  void Remove(const std::string& key) { RemoveValue(key); }
  // Replaces everything with the members of a JSON object.
  void SetAll(nlohmann::json document) { ReplaceValues(std::move(document)); }
  void Clear() { ReplaceValues(nlohmann::json::object()); }
};
