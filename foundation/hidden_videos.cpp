/*
 * Keeps the hidden names as a JSON array of strings under one preferences key, with nothing cached
 * between calls. A change reads the whole set through Names, edits one entry, drops what the
 * catalogue no longer has and writes everything back.
 */
#include "foundation/hidden_videos.h"

#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "platform/platform.h"
#include "platform/prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace HiddenVideos {

std::set<std::string> Names() {
  std::set<std::string> names;
  Prefs* prefs = Services().prefs;
  if (!prefs) return names;
  std::string stored = prefs->GetString(KEY, "");
  if (stored.empty()) return names;
  // With exceptions off, malformed text gives a discarded value, which is no array and so ends in
  // the warning below.
  nlohmann::json list = nlohmann::json::parse(stored, nullptr, false);
  if (!list.is_array()) {
    Debug::LogWarning("hidden videos: the stored list is not a list; every video is shown");
    return names;
  }
  for (const auto& name : list) {
    if (name.is_string()) names.insert(name.get<std::string>());
  }
  return names;
}

void SetHidden(const std::string& base, bool hidden, const std::vector<std::string>& catalogue) {
  Prefs* prefs = Services().prefs;
  if (!prefs) return;
  std::set<std::string> names = Names();
  if (hidden) {
    names.insert(base);
  } else {
    names.erase(base);
  }
  // The filter covers `base` too. With a and b hidden and a catalogue of b and c, hiding c stores
  // b and c; an empty catalogue clears the list.
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& name : names) {
    if (std::find(catalogue.begin(), catalogue.end(), name) != catalogue.end()) {
      list.push_back(name);
    }
  }
  prefs->SetString(KEY, list.dump());
  prefs->Save();
  Trace::Emit("video_hidden", {{"name", base}, {"hidden", hidden}, {"hidden_count", list.size()}});
}

}  // namespace HiddenVideos
