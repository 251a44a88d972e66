#pragma once
// What a push message asks the app to do, read from its data part in the order of its pairs:
// "promo" opens a link (market://, http:// and https:// only), "update" asks about a newer
// release (a decimal bundle version greater than the app's own). Anything else, a link of
// another scheme, or a version that is not a whole number is dropped with a warning. A plain
// function of its inputs, safe on any message.

#include "platform/push.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PushAction {
  enum class Kind { OpenUrl, AskUpdate };
  Kind kind = Kind::OpenUrl;
  std::string url;      // OpenUrl
  int32_t version = 0;  // AskUpdate: the pushed bundle version
  bool operator==(const PushAction&) const = default;
};

class PushMessageReader {
 public:
  static std::vector<PushAction> Read(const PushMessage& message, int32_t ownBundleVersion);

  // A promotion link the app may open.
  static bool IsOpenableLink(std::string_view url);
  // A whole decimal number in int32 range, digits only (a leading '+' or '-' is allowed).
  static std::optional<int32_t> ParseVersion(std::string_view text);
};
