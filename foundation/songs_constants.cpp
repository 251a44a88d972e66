#include "foundation/songs_constants.h"

#include "engine/core/process_reset.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/remote_config.h"
#include "platform/settings.h"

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
  SHOW_AD_AFTER_ITRRATION = remote.GetInt(SHOW_AD_AFTER_ITRRATION_KEY, SHOW_AD_AFTER_ITRRATION);
  EU_USER = remote.GetBool(EU_USER_KEY, EU_USER);
  autoDownloadEnabled = remote.GetBool("auto_download_enabled", autoDownloadEnabled);
  set_promo_server_version(remote.GetFloat(PROMO_SERVER_VERSION_KEY, promo_server_version()));
  _initialized = true;
}

void Constants::ApplySettings() {
  std::string host = Settings::Get().String("cdn_host", DEFAULT_HOST);
  while (!host.empty() && host.back() == '/') host.pop_back();
  SONGS_CDN_PREFIX = host + CONTENT_PATH;
  JSON_FILE_LINK = host + CATALOGUE_PATH;
}

void Constants::ResetForTests() {
  SONGS_CDN_PREFIX = DEFAULT_HOST + CONTENT_PATH;
  JSON_FILE_LINK = DEFAULT_HOST + CATALOGUE_PATH;
  _initialized = false;
  DISABLE_ADS = false;
  SHOW_AD_AFTER_ITRRATION = 2;
  EU_USER = false;
  autoDownloadEnabled = false;
}

}  // namespace SongsActivity

namespace {
const ProcessReset registeredReset([] { SongsActivity::Constants::ResetForTests(); });
}  // namespace
