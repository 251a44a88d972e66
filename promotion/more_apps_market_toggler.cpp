/*
 * Hides the other market's button group once at start, skipping a group that is not assigned.
 */
#include "promotion/more_apps_market_toggler.h"

#include "foundation/app_constants.h"

void MoreAppsMarketToggler::Start() {
  switch (AppConstants::TARGET_MARKET) {
    case MarketInfo::Amazon:
      if (GoogleApps) GoogleApps->SetActive(false);
      break;
    case MarketInfo::Google:
      if (AmazonApps) AmazonApps->SetActive(false);
      break;
  }
}
