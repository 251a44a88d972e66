#pragma once
// Push messages read from a document on the content host, for a platform with no push service
// of its own. The document is a JSON object with a list of messages, each with an id and the
// same data as a message of the desktop inbox:
//
//   {"messages": [{"id": "spring-1", "data": [["action", "open_store"], ["title", "New!"]]}]}
//
// Each message whose id has not been handed out before goes to the handler once, in the
// order of the list; the ids handed out are kept in the prefs (PREFS_KEY, the newest
// MAX_SEEN_IDS), and saved before any handler runs, so a handler that ends the program does
// not see its message again. Main thread.

#include "platform/prefs.h"
#include "platform/push.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

class PushDocument {
 public:
  static constexpr const char* PREFS_KEY = "push_document_seen_ids";
  // Messages read from one document; the rest are ignored with a warning.
  static constexpr size_t MAX_MESSAGES = 100;
  // Ids remembered; those of the current document are always among them.
  static constexpr size_t MAX_SEEN_IDS = 400;
  static constexpr size_t MAX_ID_BYTES = 128;
  static constexpr size_t MAX_DOCUMENT_BYTES = 256 * 1024;

  explicit PushDocument(Prefs& prefs) : prefs_(prefs) {}

  // Hands each new message of `text` to `handler`; the number handed out. A document that
  // is not one is ignored with a warning (nothing is forgotten then).
  size_t HandNew(std::string_view text, const std::function<void(const PushMessage&)>& handler);

  // The data part of a message, [[key, value], ...], or nothing when it is not one.
  static std::optional<PushMessage> ParseData(const nlohmann::json& data);

 private:
  Prefs& prefs_;
};
