/*
 * Reads the content list, a JSON file, into video entries and drops what cannot be used. Load
 * refuses the file as a whole only when it cannot be opened or is not an object with a "videos"
 * array; a bad entry is skipped, so the others still load. Base and lyrics names must pass
 * IsSafeName because they are meant to name files.
 */
#include "library/video_catalogue.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>

namespace VideoCatalogue {
namespace {

// A missing key and a value of another type both read as empty, which Load then treats as absent.
std::string StringField(const nlohmann::json& item, const char* key) {
  auto it = item.find(key);
  return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The optional "size" (bytes, a whole number) and "sha256" (64 hex digits) of an entry.
bool ReadIntegrity(const nlohmann::json& item, VideoEntry& entry) {
  if (auto size = item.find("size"); size != item.end()) {
    // Negative numbers, fractions and quoted numbers are refused here.
    if (!size->is_number_unsigned()) return false;
    uint64_t bytes = size->get<uint64_t>();
    // entry.size is signed, so a greater value would not fit the cast below.
    if (bytes > static_cast<uint64_t>(INT64_MAX)) return false;
    entry.size = static_cast<int64_t>(bytes);
  }
  if (auto sha = item.find("sha256"); sha != item.end()) {
    if (!sha->is_string()) return false;
    std::string hex = sha->get<std::string>();
    bool valid = hex.size() == 64 && std::all_of(hex.begin(), hex.end(), [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                 });
    if (!valid) return false;
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    entry.sha256 = std::move(hex);
  }
  return true;
}

}  // namespace

bool IsSafeName(const std::string& base) {
  // The leading dot rules out "." and ".." as well as hidden files.
  if (base.empty() || base[0] == '.') return false;
  return std::none_of(base.begin(), base.end(), [](char c) {
    // As a signed char, a UTF-8 byte above 0x7f would be negative and fall under the 0x20 limit;
    // read as unsigned, it is accepted.
    auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
  });
}

bool Load(const std::string& file, std::vector<VideoEntry>& entries, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file;
    return false;
  }
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, checked
  // next.
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("videos") ||
      !document["videos"].is_array()) {
    error = file + " is not a JSON object with a \"videos\" array";
    return false;
  }
  // Cleared only now, so a failed load leaves the caller's entries as they were.
  entries.clear();
  for (const auto& item : document["videos"]) {
    if (!item.is_object()) continue;
    VideoEntry entry;
    entry.base = StringField(item, "base");
    entry.title = StringField(item, "title");
    entry.thumbnail = StringField(item, "thumbnail");
    entry.path = StringField(item, "path");
    entry.lyrics = StringField(item, "lyrics");
    if (!ReadIntegrity(item, entry)) {
      Debug::LogWarning(
          "video catalogue: skipped the entry {} of {}: its size or sha256 is malformed",
          entry.base, file);
      continue;
    }
    if (entry.base.empty() || entry.path.empty()) {
      Debug::LogWarning("video catalogue: an entry of {} lacks its base name or path", file);
      continue;
    }
    if (!IsSafeName(entry.base)) {
      Debug::LogWarning("video catalogue: skipped an entry of {}: its base name cannot name a file",
                        file);
      continue;
    }
    if (!entry.lyrics.empty() && !IsSafeName(entry.lyrics)) {
      Debug::LogWarning("video catalogue: {} of {} has no lyrics: \"{}\" cannot name a file",
                        entry.base, file, entry.lyrics);
      // A bad lyrics name costs only the lyrics; the video stays in the list.
      entry.lyrics.clear();
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace VideoCatalogue
