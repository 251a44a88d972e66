#pragma once
// The in-house promo records: the built-in promo list read from JSON by exact field name
// (PromoJsonDatas, PromoJsonData) and the promo entries of the in-house interstitial
// (PromoInfo). Keys the records do not name are ignored; a missing key leaves its default.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct PromoJsonData {
  // Store link or id that the promo opens.
  std::string marketUrlPath;
  // Resource path (logical asset name) of the promo's full-screen picture.
  std::string panelSpritePath;
};

struct PromoJsonDatas {
  std::vector<PromoJsonData> promoJsonDatas;

  // Reads the JSON text; nullopt (with the reason logged) when it is not an object of that
  // shape. Entries that are not objects are skipped.
  static std::optional<PromoJsonDatas> FromJson(const std::string& text);
};

struct PromoInfo {
  // The store id a tap opens.
  std::string marketId;
  // Logical picture names; the first is shown.
  std::vector<std::string> images;
};

void from_json(const nlohmann::json& json, PromoJsonData& data);
void from_json(const nlohmann::json& json, PromoJsonDatas& datas);
