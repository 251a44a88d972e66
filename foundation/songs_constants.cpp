/*
 * Builds the content addresses from the host in the settings and lays the remote configuration
 * over them and over the app's switches. Initialize passes each current value as the fallback, so
 * a key the remote lacks changes nothing. Order matters: ApplySettings run after Initialize
 * replaces a content prefix that came from the remote.
 */
#include "foundation/songs_constants.h"

#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/remote_config.h"
#include "platform/settings.h"

#include <algorithm>
#include <cctype>

namespace SongsActivity {
namespace {
const std::string PROMO_SERVER_VERSION_KEY = "promo_version_key";
const std::string CONTENT_PATH = "/tz/rhymes/android";
const std::string CATALOGUE_PATH = "/tz/rhymes/android/hindi/moreapps.json";
const std::string DEFAULT_HOST = "https://cdn.rhymebox.example";
const std::string REMOTE_CONFIG_PATH = "/tz/rhymes/android/hindi/remote-config.json";

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Strips trailing slashes because the path constants start with one; otherwise the joined address
// would hold a double slash.
std::string HostOf(const Settings& settings) {
  std::string host = settings.String("cdn_host", DEFAULT_HOST);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}
}  // namespace

float Constants::promo_server_version() {
  return Services().prefs->GetFloat(PROMO_SERVER_VERSION_KEY, 1.0f);
}

void Constants::set_promo_server_version(float version) {
  Services().prefs->SetFloat(PROMO_SERVER_VERSION_KEY, version);
}

void Constants::Initialize() {
  // While the flag is set, later calls do nothing, so remote values that arrive after the first
  // call are not taken over.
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
  // Kept in the preferences store, so without a remote value the version stored last is simply
  // written back, or 1.0 if there was none.
  set_promo_server_version(remote.GetFloat(PROMO_SERVER_VERSION_KEY, promo_server_version()));
  _initialized = true;
}

void Constants::ApplySettings(const Settings& settings) {
  std::string host = HostOf(settings);
  SONGS_CDN_PREFIX = host + CONTENT_PATH;
  JSON_FILE_LINK = host + CATALOGUE_PATH;
}

std::string Constants::RemoteConfigLink(const Settings& settings) {
  std::string link = settings.String("remote_config_url", "");
  // A full address in the settings is used as it stands, without the host or the default path.
  return link.empty() ? HostOf(settings) + REMOTE_CONFIG_PATH : link;
}

bool Constants::HasContentHost() {
  // With `tellMissingContentHost` off the answer is true whatever the prefix holds.
  return !tellMissingContentHost.Get() || !IsPlaceholderAddress(SONGS_CDN_PREFIX.Get());
}

// Cuts out the host and compares it with reserved names. For example, CDN.Example.:443/a has no
// scheme, so the cut starts at 0 and ends at the colon; lowercased and without its final dot it is
// cdn.example, which matches.
bool Constants::IsPlaceholderAddress(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of(":/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  while (!host.empty() && host.back() == '.') host.pop_back();
  // An empty host counts as a placeholder, so an empty address does too. The dot in the tails
  // keeps a name such as myexample from matching.
  return host.empty() || host == "example" || host == "invalid" || EndsWith(host, ".example") ||
         EndsWith(host, ".invalid");
}

}  // namespace SongsActivity
