#pragma once
// The more-apps catalogue: one JSON object {"AppsData": [...]} read by exact field name. Each
// app has a name, a thumbnail link, a large promo picture link and its store links. Keys the
// records do not name are ignored; a key of the wrong type leaves its field empty.

#include <optional>
#include <string>
#include <vector>

struct StoreLink {
  // The complete link a tap on the app's promo item opens.
  std::string Google;
  // Carried, not used.
  std::string Apple;
  std::string Amazon;
};

struct AppsData {
  // Carried, not shown.
  std::string Name;
  std::string ThumbnailLink;
  std::string ImageLink;
  ::StoreLink StoreLink;

  // The link every promo item opens, whatever the target market.
  const std::string& GetLink() const { return StoreLink.Google; }
};

struct AllAppsData {
  std::vector<::AppsData> AppsData;

  // Reads catalogue text. Nothing (with the reason logged) unless it is a JSON object whose
  // "AppsData" is an array; entries that are not objects are skipped. Nesting deeper than the
  // catalogue's own is dropped while parsing, so no input can exhaust the stack.
  static std::optional<AllAppsData> FromJson(const std::string& text);
};
