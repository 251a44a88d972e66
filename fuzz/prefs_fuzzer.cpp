// The preferences file: any text either is refused (and would be kept aside) or loads to
// values that, saved and loaded again, are the same values.

#include <cmath>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/desktop/json_prefs.h"

namespace {

using Values = std::map<std::string, MemoryPrefs::Value>;

bool SameValue(const MemoryPrefs::Value& a, const MemoryPrefs::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    float y = std::get<float>(b);
    // NaN is kept as NaN; any other float bit for bit (so -0 stays -0).
    if (std::isnan(*x)) return std::isnan(y);
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Values loaded;
  if (!JsonPrefs::ParseDocument(fuzz::Text(data, size), loaded).empty()) return 0;
  std::string saved = JsonPrefs::SerializeDocument(loaded);
  Values again;
  fuzz::Check(JsonPrefs::ParseDocument(saved, again).empty(), "a saved file loads");
  fuzz::Check(again.size() == loaded.size(), "a saved file has every key");
  for (const auto& [key, value] : loaded) {
    auto it = again.find(key);
    fuzz::Check(it != again.end() && SameValue(value, it->second), "a saved value loads the same");
  }
  fuzz::Check(JsonPrefs::SerializeDocument(again) == saved, "saving is stable");
  return 0;
}
