/*
 * Keeps preferences in memory and in one JSON file. Construction reads the file and parses it into
 * a map that replaces the store's values only if the whole document is sound; otherwise the file
 * is renamed and the store stays empty. Save turns the values back into text and marks them saved
 * only after the write succeeds.
 */
#include "platform/desktop/json_prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "platform/desktop/atomic_file.h"

namespace {

// JSON has no NaN or infinity; those floats are kept as these strings.
nlohmann::json FloatToJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Widening a float to JSON's double is exact, so narrowing it again on reading gives the same
  // value.
  return value;
}

std::optional<float> FloatFromJson(const nlohmann::json& value) {
  if (value.is_number()) {
    double number = value.get<double>();
    // Compared as a double, because converting one beyond float's range is undefined: 1e39 is
    // refused, as the largest float is about 3.4e38.
    if (std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
  }
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<int32_t> IntFromJson(const nlohmann::json& value) {
  // Tested before is_number_integer, which is true for unsigned values too: 18446744073709551615
  // read as int64_t would become -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(number);
  }
  if (value.is_number_integer()) {
    int64_t number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<int32_t>(number);
  }
  // Also reached by a number with a fraction or exponent: 1.0 is parsed as a float and refused,
  // not rounded.
  return std::nullopt;
}

}  // namespace

std::string JsonPrefs::ParseDocument(const std::string& text,
                                     std::map<std::string, Value>& values) {
  // With exceptions turned off, a syntax error comes back as a discarded value.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return "not valid JSON";
  if (!document.is_object()) return "not a JSON object";
  // Converts one section into the shared map and returns the reason it failed. A missing section
  // counts as empty, so {} is a valid document.
  auto section = [&](const char* name, auto convert) -> std::string {
    auto it = document.find(name);
    if (it == document.end()) return "";
    if (!it->is_object()) return std::string("\"") + name + "\" is not an object";
    for (const auto& [key, value] : it->items()) {
      auto converted = convert(value);
      if (!converted) return std::string("\"") + name + "\" holds a bad value for \"" + key + "\"";
      // The map is shared by the three sections, so emplace fails when an earlier one holds the
      // key: {"ints":{"a":1},"floats":{"a":2.5}} gives "a" is held twice.
      if (!values.emplace(key, *converted).second) return "\"" + key + "\" is held twice";
    }
    return "";
  };
  std::string reason = section("ints", IntFromJson);
  if (reason.empty()) reason = section("floats", FloatFromJson);
  if (reason.empty()) {
    reason = section("strings", [](const nlohmann::json& value) -> std::optional<std::string> {
      if (!value.is_string()) return std::nullopt;
      return value.get<std::string>();
    });
  }
  return reason;
}

std::string JsonPrefs::SerializeDocument(const std::map<std::string, Value>& values) {
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json floats = nlohmann::json::object();
  nlohmann::json strings = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
      ints[key] = *number;
    } else if (const float* real = std::get_if<float>(&value)) {
      floats[key] = FloatToJson(*real);
    } else {
      strings[key] = std::get<std::string>(value);
    }
  }
  // Sections without values are still written, as {}.
  nlohmann::json document = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
  // Bytes that are not UTF-8 cannot be written as JSON text; they become U+FFFD rather than
  // failing the whole save.
  return document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

JsonPrefs::JsonPrefs(const std::string& dataDir)
    : path((std::filesystem::path(dataDir) / FILE_NAME).string()) {
  Load();
}

void JsonPrefs::Load() {
  std::string text;
  std::string error;
  switch (AtomicFile::Read(path, text, error)) {
    case AtomicFile::ReadResult::Missing:
      Debug::Log("prefs: no \"{}\" yet, starting empty", path);
      return;
    case AtomicFile::ReadResult::Failed:
      Debug::LogError("prefs: {}; starting empty", error);
      return;
    case AtomicFile::ReadResult::Ok:
      break;
  }
  // Parsed apart from the store, because a bad document leaves this map partly filled.
  std::map<std::string, Value> loaded;
  std::string reason = ParseDocument(text, loaded);
  if (!reason.empty()) {
    MoveAside(reason);
    return;
  }
  ReplaceValues(std::move(loaded));
  Debug::Log("prefs: {} values from \"{}\"", Values().size(), path);
}

void JsonPrefs::MoveAside(const std::string& reason) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    // Takes the first free number, so earlier copies are kept: with corrupt-1 and corrupt-2
    // present, the file becomes corrupt-3.
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(aside, ec)) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
      Debug::LogWarning("prefs: \"{}\" is unreadable ({}); kept as \"{}\", starting empty", path,
                        reason, aside);
    } else {
      Debug::LogError(
          "prefs: \"{}\" is unreadable ({}) and could not be moved aside; starting empty", path,
          reason);
    }
    return;
  }
}

bool JsonPrefs::Save() {
  if (!HasUnsavedChanges()) return true;
  std::string error;
  // On failure the changes stay marked as unsaved, so the next Save tries again.
  if (!AtomicFile::Write(path, SerializeDocument(Values()), error)) {
    Debug::LogError("prefs: not saved: {}", error);
    return false;
  }
  MarkSaved();
  return true;
}
