/*
 * Builds the ad request of one network, adding the child-directed tag and the content rating only
 * where its settings ask for them, and traces the same values it put in.
 */
#include "monetisation/networks/mobile_ads_network.h"

#include "monetisation/ad_trace.h"

namespace tsr::ads {

AdRequest MobileAdsNetwork::BuildRequest(const std::string& kind) const {
  AdRequestBuilder builder;
  // Stays empty when no tag is set, which the trace can tell apart from a tag of false.
  std::optional<bool> tag;
  std::optional<std::string> rating;
  if (childDirected) {
    tag = childDirected();
    builder.TagForChildDirectedTreatment(*tag);
  }
  if (contentRatingExtra) {
    rating = "G";
    builder.AddExtra("max_ad_content_rating", *rating);
  }
  AdTrace::Request(name, kind, tag, rating);
  return builder.Build();
}

}  // namespace tsr::ads
