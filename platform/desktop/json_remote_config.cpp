/*
 * Loads the start-up settings from a cached JSON document, lays an optional override over them,
 * and checks fetched text before it replaces the cache. Reading and saving both accept only a JSON
 * object within the byte cap. A document that fails is logged and adds no values, and a refused
 * save leaves the old cache file. Saving is static and works on the file alone, so it does not
 * touch the values of a live object.
 */
#include "platform/desktop/json_remote_config.h"

#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "platform/desktop/atomic_file.h"
#include "platform/json_document.h"

namespace {

// The document at `path` when it is a readable JSON object. A missing cache is normal (no
// fetch yet) and only noted; a missing override the user named is a warning.
std::optional<nlohmann::json> ReadDocument(const std::string& path, const char* what,
                                           bool missingIsNormal, size_t maxBytes) {
  std::string text;
  std::string error;
  switch (AtomicFile::Read(path, text, error, maxBytes)) {
    case AtomicFile::ReadResult::Missing:
      if (missingIsNormal) {
        Debug::Log("remote config: no {} at \"{}\"", what, path);
      } else {
        Debug::LogWarning("remote config: {} \"{}\" does not exist; ignored", what, path);
      }
      return std::nullopt;
    case AtomicFile::ReadResult::Failed:
      Debug::LogWarning("remote config: {}; {} ignored", error, what);
      return std::nullopt;
    case AtomicFile::ReadResult::Ok:
      break;
  }
  std::string reason;
  nlohmann::json document = JsonDocument::Parse(text, reason);
  // Valid JSON can still have the wrong shape: `[1, 2]` parses but is an array, so it is refused
  // here too.
  if (document.is_discarded() || !document.is_object()) {
    Debug::LogWarning("remote config: {} \"{}\" is {}; ignored", what, path,
                      reason.empty() ? "not a JSON object" : reason);
    return std::nullopt;
  }
  return document;
}

}  // namespace

JsonRemoteConfig::JsonRemoteConfig(const std::string& dataDir, const std::string& overridePath,
                                   size_t maxBytes) {
  // The cache goes in first so that the override wins: {"a": 1, "b": 2} cached and {"b": 3} as
  // override give a = 1, b = 3.
  if (auto cached = ReadDocument(CachePath(dataDir), "cached document", true, maxBytes)) {
    ReplaceValues(std::move(*cached));
  }
  if (!overridePath.empty()) {
    if (auto overrides = ReadDocument(overridePath, "override", false, maxBytes))
      MergeValues(*overrides);
  }
  Debug::Log("remote config: {} values", Values().size());
}

std::string JsonRemoteConfig::CachePath(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / CACHE_FILE_NAME).string();
}

bool JsonRemoteConfig::SaveCachedDocument(const std::string& dataDir, const std::string& text,
                                          size_t maxBytes) {
  // Tested before parsing, so oversized text costs no parse. The cap itself is allowed: by default
  // 1048576 bytes pass and 1048577 do not.
  if (text.size() > maxBytes) {
    Debug::LogWarning("remote config: fetched document is larger than {} bytes; cache kept",
                      maxBytes);
    return false;
  }
  std::string reason;
  nlohmann::json document = JsonDocument::Parse(text, reason);
  if (document.is_discarded() || !document.is_object()) {
    Debug::LogWarning("remote config: fetched document is {}; cache kept",
                      reason.empty() ? "not a JSON object" : reason);
    return false;
  }
  std::string error;
  // Writes the text as received; the parsed document serves only as the check.
  if (!AtomicFile::Write(CachePath(dataDir), text, error)) {
    Debug::LogError("remote config: cache not written: {}", error);
    return false;
  }
  return true;
}
