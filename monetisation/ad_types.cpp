/*
 * Turns the ad enumerations into text; any value other than TOP or SHOW gets the second name.
 */
#include "monetisation/ad_types.h"

namespace tsr::ads {

const char* ToString(BannerPos pos) {
  return pos == BannerPos::TOP ? "TOP" : "BOTTOM";
}

const char* ToString(INTERESTIALTYPE type) {
  return type == INTERESTIALTYPE::SHOW ? "SHOW" : "HIDE";
}

}  // namespace tsr::ads
