#pragma once
// Parsing of JSON documents that come from outside (files in the data and config dirs, fetched
// documents): never throws, and refuses a document nested deeper than MAX_DEPTH before the
// parser or any copy of the result recurses into it.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

class JsonDocument {
 public:
  // Arrays and objects inside one another; the app's own documents use three or four.
  static constexpr int MAX_DEPTH = 64;

  // The parsed document, or a discarded value with the reason in `error`.
  static nlohmann::json Parse(std::string_view text, std::string& error);
  // Whether the arrays and objects of `text` nest deeper than `limit` (strings skipped).
  static bool NestsDeeperThan(std::string_view text, int limit);
};
