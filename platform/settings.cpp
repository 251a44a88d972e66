/*
 * Keeps named JSON values in one object and reads them back as C++ types. Files, texts and single
 * assignments are parsed first and written into that object afterwards, so a later source replaces
 * a value of the same key and a refused one changes nothing. The typed reads go through Find and
 * return the caller's fallback when the key is missing or the value does not fit. The log line for
 * a stored assignment hides the value when its key looks like a credential.
 */
#include "platform/settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/core/log.h"
#include "platform/json_document.h"

#include <nlohmann/json.hpp>

Settings::Settings() : values(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

// Defined here because the unique_ptr needs the complete JSON type to delete it, and the header
// has just a forward declaration.
Settings::~Settings() = default;

Settings& Settings::Get() {
  static Settings settings;
  return settings;
}

bool Settings::MergeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogWarning("settings: cannot read \"{}\"", path);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return MergeText(buffer.str(), path);
}

bool Settings::MergeText(const std::string& text, const std::string& origin) {
  std::string error;
  nlohmann::json document = JsonDocument::Parse(text, error);
  if (document.is_discarded()) {
    Debug::LogWarning("settings: \"{}\" is {}; ignored", origin, error);
    return false;
  }
  if (!document.is_object()) {
    Debug::LogWarning("settings: \"{}\" is not a JSON object; ignored", origin);
    return false;
  }
  // Replaces top-level keys whole. Nested objects are not merged: {"a": {"y": 2}} over {"a": {"x":
  // 1}} leaves a with y alone.
  for (const auto& [key, value] : document.items()) (*values)[key] = value;
  Debug::Log("settings: {} values from \"{}\"", document.size(), origin);
  return true;
}

bool Settings::MergeAssignment(const std::string& assignment) {
  size_t equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0) {
    // There is no usable key to test here, so the whole text is searched for the credential
    // markers before it is logged.
    Debug::LogWarning("settings: \"{}\" is not of the form key=value",
                      IsSecretKey(assignment) ? std::string("<hidden>") : assignment);
    return false;
  }
  std::string key = assignment.substr(0, equals);
  std::string text = assignment.substr(equals + 1);
  std::string error;
  nlohmann::json value = JsonDocument::Parse(text, error);
  // Text that is not JSON is kept as typed. With the split at the first '=', a=b=c stores "b=c"
  // under a, n=5 stores the number 5, and n= stores an empty string.
  if (value.is_discarded() || text.empty()) value = text;
  (*values)[key] = std::move(value);
  Debug::Log("settings: {} = {}", key, Describe(key));
  return true;
}

void Settings::Set(const std::string& key, nlohmann::json value) {
  (*values)[key] = std::move(value);
}

const nlohmann::json* Settings::Find(const std::string& key) const {
  auto it = values->find(key);
  return it == values->end() ? nullptr : &*it;
}

std::string Settings::String(const std::string& key, const std::string& fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number() || value->is_boolean()) return value->dump();
  return fallback;
}

namespace {

// The value as a T when it is a whole number that T holds (a whole-valued double included).
template <typename T>
std::optional<T> WholeNumber(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  constexpr T LOWEST = std::numeric_limits<T>::min();
  constexpr T HIGHEST = std::numeric_limits<T>::max();
  // Tested before is_number_integer, which is also true for unsigned numbers; reading one above
  // the int64_t range as signed would wrap it.
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(HIGHEST)) return std::nullopt;
    return static_cast<T>(number);
  }
  if (value.is_number_integer()) {
    int64_t number = value.get<int64_t>();
    if (number < LOWEST || number > HIGHEST) return std::nullopt;
    return static_cast<T>(number);
  }
  // -LOWEST as a double is just past the highest T, which a double may not hold exactly.
  double number = value.get<double>();
  // For int32_t, 2147483647.0 passes, 2147483648.0 hits the upper bound and 2.5 fails the trunc
  // test. NaN differs from itself and fails there too; the infinities fail the range tests.
  if (std::trunc(number) != number || number < static_cast<double>(LOWEST) ||
      number >= -static_cast<double>(LOWEST)) {
    return std::nullopt;
  }
  return static_cast<T>(number);
}

}  // namespace

int32_t Settings::Int(const std::string& key, int32_t fallback) const {
  const nlohmann::json* value = Find(key);
  return value ? WholeNumber<int32_t>(*value).value_or(fallback) : fallback;
}

int64_t Settings::Int64(const std::string& key, int64_t fallback) const {
  const nlohmann::json* value = Find(key);
  return value ? WholeNumber<int64_t>(*value).value_or(fallback) : fallback;
}

float Settings::Float(const std::string& key, float fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value || !value->is_number()) return fallback;
  double number = value->get<double>();
  // Checked before the cast, since converting a double outside float's range is undefined; 1e39
  // gives the fallback.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    return fallback;
  }
  return static_cast<float>(number);
}

bool Settings::Bool(const std::string& key, bool fallback) const {
  const nlohmann::json* value = Find(key);
  // Nothing is converted here: the number 1 or the string "true" gives the fallback.
  if (!value || !value->is_boolean()) return fallback;
  return value->get<bool>();
}

bool Settings::Has(const std::string& key) const {
  return values->contains(key);
}

void Settings::Clear() {
  *values = nlohmann::json::object();
}

bool Settings::IsSecretKey(const std::string& key) {
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::array<std::string_view, 6> MARKERS = {"token",      "secret",  "password",
                                                              "credential", "api_key", "apikey"};
  // The marker may stand anywhere in the name, so My_Token_2 counts as secret.
  return std::any_of(MARKERS.begin(), MARKERS.end(), [&](std::string_view marker) {
    return lower.find(marker) != std::string::npos;
  });
}

std::string Settings::Describe(const std::string& key) const {
  // Comes before the lookup, so a secret key reads as hidden even when it is unset.
  if (IsSecretKey(key)) return "<hidden>";
  const nlohmann::json* value = Find(key);
  // A value typed on the command line need not be UTF-8; it is shown, not refused.
  return value ? value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "<unset>";
}
