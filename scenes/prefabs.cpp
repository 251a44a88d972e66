/*
 * Ties resource paths to the promo view's builder and to the text files behind them.
 */
#include "scenes/prefabs.h"

#include "engine/assets/resources.h"

#include <algorithm>
#include <cctype>
#include <string>

void RegisterPrefabs() {
  Resources::RegisterPrefab("InternalAd", BuildInternalAd);
  Resources::RegisterText("InternalAd/PromoData", "internal_ad/promo_data.json");
  // The long texts parents read.
  for (const char* name : {"Help", "FAQ", "Love"}) {
    std::string file = std::string(name);
    std::transform(file.begin(), file.end(), file.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Resources::RegisterText(std::string("Texts/") + name, "texts/" + file + ".txt");
    // "FAQ" gives "Texts/FAQ.hi" for "texts/hi/faq.txt". The ending must equal HINDI_SUFFIX, which
    // AssetText appends.
    Resources::RegisterText(std::string("Texts/") + name + ".hi", "texts/hi/" + file + ".txt");
  }
}
