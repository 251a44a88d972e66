// The more-apps catalogue as downloaded: whatever it holds, the picture cache names built from
// its links stay one level inside the cache folder and never replace the cached catalogue;
// only web links are fetched, and only store and web links without white space are opened.

#include <algorithm>
#include <cctype>

#include "fuzz/fuzz_support.h"
#include "promotion/all_apps_data.h"
#include "promotion/catalogue_links.h"
#include "promotion/json_manager.h"

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

void CheckCacheName(const std::string& url) {
  const std::filesystem::path folder = "/data/MoreAppsData";
  std::string name = CatalogueLinks::CacheFileName(url);
  fuzz::Check(!name.empty() && name.find('/') == std::string::npos, "a cache name is one name");
  fuzz::Check(name != JsonManager::JsonFileName, "a picture never replaces the catalogue");
  std::filesystem::path path = folder.string() + "/" + name;
  fuzz::Check(fuzz::StaysInside(folder, path) && path.lexically_normal().parent_path() == folder,
              "a cached picture stays in the cache folder");
  fuzz::Check(CatalogueLinks::CacheFileName(url) == name, "a cache name is stable");
}

void CheckLinks(const AppsData& app) {
  for (const std::string* picture : {&app.ThumbnailLink, &app.ImageLink}) {
    CheckCacheName(*picture);
    if (CatalogueLinks::IsFetchablePictureLink(*picture)) {
      std::string lower = Lower(*picture);
      fuzz::Check(lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0,
                  "only web pictures are fetched");
    }
  }
  const std::string& link = app.GetLink();
  if (CatalogueLinks::IsOpenableStoreLink(link)) {
    std::string lower = Lower(link);
    fuzz::Check(lower.rfind("market://", 0) == 0 || lower.rfind("http://", 0) == 0 ||
                    lower.rfind("https://", 0) == 0,
                "only store and web links are opened");
    fuzz::Check(std::none_of(link.begin(), link.end(),
                             [](unsigned char c) { return c <= 0x20 || c == 0x7f; }),
                "an opened link has no white space or control character");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = fuzz::Text(data, size);
  // The cache name takes any URL, not only those of a catalogue that parses.
  CheckCacheName(text);
  if (std::optional<AllAppsData> catalogue = AllAppsData::FromJson(text)) {
    for (const AppsData& app : catalogue->AppsData) CheckLinks(app);
  }
  return 0;
}
