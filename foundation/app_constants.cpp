/*
 * Reads and writes the cached promo version in the preferences, names the store, and takes the
 * support address from the settings.
 */
#include "foundation/app_constants.h"

#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/settings.h"

namespace {
const std::string PROMO_VERSION_KEY = "promo_version";
}

const char* ToString(MarketInfo market) {
  switch (market) {
    case MarketInfo::Google:
      return "Google";
    case MarketInfo::Amazon:
      return "Amazon";
  }
  // Reached only by a number cast to the enum that matches neither case.
  return "Google";
}

float AppConstants::promo_version() {
  return Services().prefs->GetFloat(PROMO_VERSION_KEY, 1.0f);
}

void AppConstants::set_promo_version(float version) {
  Services().prefs->SetFloat(PROMO_VERSION_KEY, version);
}

void AppConstants::ApplySettings(const Settings& settings) {
  // The present address is passed as the fallback.
  MAILADDRESS = settings.String("support_mail", MAILADDRESS);
}
