#pragma once
// Remote settings of the desktop program: the last fetched document, cached in the data dir
// as "remote-config.json" (a JSON object key -> value), overridden key by key by the
// document of `--remote-config FILE`. Both are read once, at construction; a fetch during the
// run only rewrites the cache for the next start. A document that cannot be read or is not
// a JSON object is logged and ignored, and so is one larger than the cap (the
// "remote_config_max_bytes" setting, 1 MiB): it is never read whole nor cached.

#include <cstddef>
#include <string>

#include "platform/memory_remote_config.h"

class JsonRemoteConfig : public MemoryRemoteConfig {
 public:
  static constexpr const char* CACHE_FILE_NAME = "remote-config.json";
  static constexpr size_t DEFAULT_MAX_BYTES = size_t{1} << 20;

  // `overridePath` empty: no override.
  explicit JsonRemoteConfig(const std::string& dataDir, const std::string& overridePath = "",
                            size_t maxBytes = DEFAULT_MAX_BYTES);

  // Validates that `text` is a JSON object of at most `maxBytes` and writes it atomically as
  // the cached document. Returns false (and logs why) otherwise; the old cache stays then.
  static bool SaveCachedDocument(const std::string& dataDir, const std::string& text,
                                 size_t maxBytes = DEFAULT_MAX_BYTES);
  static std::string CachePath(const std::string& dataDir);
};
