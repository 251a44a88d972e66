/*
 * Parses JSON text in two passes: a bracket scan measures the nesting first, and the real parser
 * runs if the depth is within the limit.
 */
#include "platform/json_document.h"

nlohmann::json JsonDocument::Parse(std::string_view text, std::string& error) {
  if (NestsDeeperThan(text, MAX_DEPTH)) {
    error = "nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
    return nlohmann::json::value_t::discarded;
  }
  // With exceptions turned off, malformed text gives a discarded value, which the next line turns
  // into a reason.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  error = document.is_discarded() ? "not valid JSON" : "";
  return document;
}

bool JsonDocument::NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer is ignored; otherwise "]][[[" would count as depth 1, not 3.
      --depth;
    }
  }
  return false;
}
