/*
 * Turns a JSON text into push messages and passes the new ones to a handler. HandNew checks the
 * document, loads the remembered ids from the prefs and sorts out repeated and malformed entries,
 * with ParseData reading the data part. The updated id list is stored before the handler loop, and
 * the two steps must stay in that order.
 */
#include "platform/push_document.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "platform/json_document.h"

#include <algorithm>
#include <string>
#include <vector>

// One malformed pair rejects the whole list, so a message is not delivered with part of its data.
// An empty array is accepted and gives a message without pairs.
std::optional<PushMessage> PushDocument::ParseData(const nlohmann::json& data) {
  if (!data.is_array()) return std::nullopt;
  PushMessage message;
  for (const auto& pair : data) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return std::nullopt;
    }
    message.data.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  return message;
}

size_t PushDocument::HandNew(std::string_view text,
                             const std::function<void(const PushMessage&)>& handler) {
  if (text.size() > MAX_DOCUMENT_BYTES) {
    Debug::LogWarning("push messages: the document is over {} bytes; ignored", MAX_DOCUMENT_BYTES);
    return 0;
  }
  std::string error;
  nlohmann::json doc = JsonDocument::Parse(text, error);
  auto list = doc.is_object() ? doc.find("messages") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    Debug::LogWarning("push messages: not a messages document{}{}; ignored",
                      error.empty() ? "" : ": ", error);
    return 0;
  }
  // Oldest first; ids of the current document move to the end, so trimming never drops them.
  std::vector<std::string> seen;
  // A missing key reads as an empty list. Stored text that is not an array also leaves seen empty,
  // and every id then counts as new.
  nlohmann::json stored = JsonDocument::Parse(prefs_.GetString(PREFS_KEY, "[]"), error);
  if (stored.is_array()) {
    for (const auto& id : stored) {
      if (id.is_string()) seen.push_back(id.get<std::string>());
    }
  }
  auto touch = [&seen](const std::string& id) {
    auto at = std::find(seen.begin(), seen.end(), id);
    bool known = at != seen.end();
    if (known) seen.erase(at);
    seen.push_back(id);
    return known;
  };

  std::vector<PushMessage> fresh;
  std::vector<std::string> inDocument;
  size_t read = 0;
  for (const auto& entry : *list) {
    if (read == MAX_MESSAGES) {
      Debug::LogWarning("push messages: only the first {} messages are read", MAX_MESSAGES);
      break;
    }
    // Counted before the checks, so skipped entries use up the limit too.
    ++read;
    auto id = entry.is_object() ? entry.find("id") : entry.end();
    if (!entry.is_object() || id == entry.end() || !id->is_string() ||
        id->get_ref<const std::string&>().empty() ||
        id->get_ref<const std::string&>().size() > MAX_ID_BYTES) {
      Debug::LogWarning("push messages: a message without a usable id; skipped");
      continue;
    }
    const std::string& key = id->get_ref<const std::string&>();
    // A repeat within the document is dropped silently: the first entry wins, even if its data
    // turns out malformed.
    if (std::find(inDocument.begin(), inDocument.end(), key) != inDocument.end()) continue;
    inDocument.push_back(key);
    auto data = entry.find("data");
    std::optional<PushMessage> message = data == entry.end() ? std::nullopt : ParseData(*data);
    if (!message) {
      Debug::LogWarning("push messages: {} is not a message; skipped", key);
      continue;
    }
    // Reached only with valid data, so a malformed message does not add its id, and a corrected
    // one can still arrive in a later document.
    if (touch(key)) continue;
    message->from = "messages";
    fresh.push_back(std::move(*message));
  }
  // With 400 stored ids and 100 new ones, seen holds 500, and the 100 at the front, the oldest,
  // go.
  if (seen.size() > MAX_SEEN_IDS) seen.erase(seen.begin(), seen.end() - MAX_SEEN_IDS);
  prefs_.SetString(PREFS_KEY, nlohmann::json(seen).dump());
  // Saved before any handler runs: a message is handed out at most once, even across a crash.
  if (!fresh.empty() && !prefs_.Save()) {
    Debug::LogWarning("push messages: the seen ids cannot be saved; nothing handed out");
    return 0;
  }
  for (const PushMessage& message : fresh) {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& pair : message.data) keys.push_back(pair.first);
    Trace::EmitJson("push_received", {{"keys", keys}});
    if (handler) handler(message);
  }
  return fresh.size();
}
