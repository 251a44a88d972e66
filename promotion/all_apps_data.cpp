/*
 * Reads the more-apps catalogue from JSON text into plain records. FromJson parses through a depth
 * filter, insists on an object with an "AppsData" array, then copies each entry's strings with
 * StringAt, so a missing or wrongly typed key costs one field and not the catalogue.
 */
#include "promotion/all_apps_data.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace {

// The catalogue is three levels deep (root, app, store links); anything below is dropped.
constexpr int MAX_DEPTH = 4;

std::string StringAt(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::optional<AllAppsData> AllAppsData::FromJson(const std::string& text) {
  nlohmann::json::parser_callback_t keepShallow = [](int depth, nlohmann::json::parse_event_t event,
                                                     nlohmann::json&) {
    // The root starts at depth 0, the array at 1, an app at 2 and its StoreLink at 3, so the store
    // strings at depth 4 still pass.
    return !(depth > MAX_DEPTH && (event == nlohmann::json::parse_event_t::object_start ||
                                   event == nlohmann::json::parse_event_t::array_start ||
                                   event == nlohmann::json::parse_event_t::value));
  };
  // With exceptions off, malformed text comes back as a discarded value, which the next test
  // catches.
  nlohmann::json root = nlohmann::json::parse(text, keepShallow, false);
  if (root.is_discarded() || !root.is_object()) {
    Debug::LogWarning("more-apps catalogue: not a JSON object");
    return std::nullopt;
  }
  auto apps = root.find("AppsData");
  if (apps == root.end() || !apps->is_array()) {
    Debug::LogWarning("more-apps catalogue: no \"AppsData\" array");
    return std::nullopt;
  }
  AllAppsData catalogue;
  catalogue.AppsData.reserve(apps->size());
  for (const nlohmann::json& entry : *apps) {
    if (!entry.is_object()) continue;
    ::AppsData app;
    app.Name = StringAt(entry, "Name");
    app.ThumbnailLink = StringAt(entry, "ThumbnailLink");
    app.ImageLink = StringAt(entry, "ImageLink");
    auto store = entry.find("StoreLink");
    // An app without a StoreLink object is still kept, with empty links.
    if (store != entry.end() && store->is_object()) {
      app.StoreLink.Google = StringAt(*store, "Google");
      app.StoreLink.Apple = StringAt(*store, "Apple");
      app.StoreLink.Amazon = StringAt(*store, "Amazon");
    }
    catalogue.AppsData.push_back(std::move(app));
  }
  return catalogue;
}
