/*
 * Reads the promo list without throwing on malformed text or wrongly typed fields. FromJson parses
 * the text, then the library's get calls find the from_json overloads by argument type, first for
 * the list and then for each entry.
 */
#include "promotion/promo_records.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace {
void ReadString(const nlohmann::json& json, const char* key, std::string& out) {
  auto it = json.find(key);
  // A value that is not a string counts as missing, so `out` keeps what it held.
  if (it != json.end() && it->is_string()) out = it->get<std::string>();
}
}  // namespace

void from_json(const nlohmann::json& json, PromoJsonData& data) {
  if (!json.is_object()) return;
  ReadString(json, "marketUrlPath", data.marketUrlPath);
  ReadString(json, "panelSpritePath", data.panelSpritePath);
}

void from_json(const nlohmann::json& json, PromoJsonDatas& datas) {
  datas.promoJsonDatas.clear();
  if (!json.is_object()) return;
  auto it = json.find("promoJsonDatas");
  // An object without this array still yields a result from FromJson, with an empty list; nullopt
  // is kept for text that is not a JSON object.
  if (it == json.end() || !it->is_array()) return;
  for (const auto& entry : *it) {
    if (entry.is_object()) datas.promoJsonDatas.push_back(entry.get<PromoJsonData>());
  }
}

std::optional<PromoJsonDatas> PromoJsonDatas::FromJson(const std::string& text) {
  // The last argument turns exceptions off; bad text comes back as a discarded value, tested
  // below.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Debug::LogWarning("promo list: not a JSON object");
    return std::nullopt;
  }
  return json.get<PromoJsonDatas>();
}
