#pragma once
// Trace events of the ad layer: what a person (or a test) would notice about ads.

#include <initializer_list>
#include <optional>
#include <string>

#include "engine/run/trace.h"

namespace tsr::ads {

class AdTrace {
 public:
  // An ad request with its audience dressing: the child-directed tag and the content-rating
  // extra, null where the request does not carry them.
  static void Request(const std::string& network, const std::string& kind,
                      std::optional<bool> childDirected, std::optional<std::string> rating);
  // "ad_loaded", "ad_failed", "ad_shown", "ad_closed", "banner_shown", "banner_hidden"...
  static void Emit(const std::string& event, const std::string& network, const std::string& kind,
                   std::initializer_list<Trace::Field> extra = {});
};

}  // namespace tsr::ads
