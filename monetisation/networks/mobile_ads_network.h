#pragma once
// What sets one mobile-ads network apart from the others served by the same SDK: its ad units,
// its on/off switch, how its requests are dressed for a children's audience, which banner
// events it handles, and its diagnostic lines.

#include <functional>
#include <optional>
#include <string>

#include "platform/mobile_ads.h"

namespace tsr::ads {

struct MobileAdsNetwork {
  std::string name;        // "admob"
  std::string typePrefix;  // "tsr.ads.admob"
  // Null: always on.
  std::function<bool()> enabled;
  std::function<std::string()> bannerId;
  std::function<std::string()> interstitialId;
  // The child-directed tag of every request, read at each request; null: no tag.
  std::function<bool()> childDirected;
  // "max_ad_content_rating" = "G" on every request.
  bool contentRatingExtra = false;
  // The banner listens for load failures and shows its view itself after the load call.
  bool bannerHandlesFailure = false;
  bool bannerShowsExplicitly = false;
  // Diagnostic lines; empty ones are not written.
  std::string bannerShowingLine;
  std::string bannerLoadedLine;
  std::string bannerFailedPrefix;
  std::string interShowingLine;
  std::string interLoadedLine;
  std::string interFailedPrefix;

  bool IsEnabled() const { return !enabled || enabled(); }
  // A fresh request, dressed for this network; traced with its dressing.
  AdRequest BuildRequest(const std::string& kind) const;
};

}  // namespace tsr::ads
