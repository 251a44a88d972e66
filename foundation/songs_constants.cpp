#include "foundation/songs_constants.h"

#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/remote_config.h"
#include "platform/settings.h"

#include <algorithm>

namespace SongsActivity {
namespace {
const std::string PROMO_SERVER_VERSION_KEY = "promo_version_key";
const std::string CONTENT_PATH = "/tz/rhymes/android";
const std::string CATALOGUE_PATH = "/tz/rhymes/android/hindi/moreapps.json";
const std::string DEFAULT_HOST = "https://cdn.rhymebox.example";
}  // namespace

float Constants::promo_server_version() {
  return Services().prefs->GetFloat(PROMO_SERVER_VERSION_KEY, 1.0f);
}

void Constants::set_promo_server_version(float version) {
  Services().prefs->SetFloat(PROMO_SERVER_VERSION_KEY, version);
}

void Constants::Initialize() {
  if (_initialized) return;
  const RemoteConfig& remote = *Services().remoteConfig;
  SONGS_CDN_PREFIX = remote.GetString(SONGS_CDN_PREFIX_KEY, SONGS_CDN_PREFIX);
  DISABLE_ADS = remote.GetBool(DISABLE_ADS_KEY, DISABLE_ADS);
  // At least one video between two interstitials: 0 or less would ask for an ad again from
  // inside the previous ad's close.
  SHOW_AD_AFTER_ITRRATION =
      std::max(1, remote.GetInt(SHOW_AD_AFTER_ITRRATION_KEY, SHOW_AD_AFTER_ITRRATION));
  EU_USER = remote.GetBool(EU_USER_KEY, EU_USER);
  autoDownloadEnabled = remote.GetBool("auto_download_enabled", autoDownloadEnabled);
  set_promo_server_version(remote.GetFloat(PROMO_SERVER_VERSION_KEY, promo_server_version()));
  _initialized = true;
}

void Constants::ApplySettings(const Settings& settings) {
  std::string host = settings.String("cdn_host", DEFAULT_HOST);
  while (!host.empty() && host.back() == '/') host.pop_back();
  SONGS_CDN_PREFIX = host + CONTENT_PATH;
  JSON_FILE_LINK = host + CATALOGUE_PATH;
}

}  // namespace SongsActivity
