#pragma once
// The content addresses and the remote switches read once at start-up.

#include "engine/core/app_scope.h"

#include <cstdint>
#include <string>

class Settings;

namespace SongsActivity {

class Constants {
 public:
  // Prefix of every video address: prefix + "/" + the video's relative path. No trailing slash.
  static inline AppLocal<std::string> SONGS_CDN_PREFIX{
      "https://cdn.rhymebox.example/tz/rhymes/android"};
  static inline AppLocal<std::string> JSON_FILE_LINK{
      "https://cdn.rhymebox.example/tz/rhymes/android/hindi/moreapps.json"};
  static inline AppLocal<bool> _initialized{false};
  // Cross-promotion off (no catalogue, no more-apps button after a video); ads unaffected.
  static inline AppLocal<bool> DISABLE_ADS{false};
  // Videos played between two interstitials.
  static inline AppLocal<int32_t> SHOW_AD_AFTER_ITRRATION{2};
  // No analytics events at all.
  static inline AppLocal<bool> EU_USER{false};
  // Each video start also fetches at most one video not yet on the device.
  static inline AppLocal<bool> autoDownloadEnabled{false};
  static inline const std::string SONGS_CDN_PREFIX_KEY = "songs_cdn_prefix";
  static inline const std::string DISABLE_ADS_KEY = "disable_ads_ver";
  static inline const std::string SHOW_AD_AFTER_ITRRATION_KEY = "ad_itration";
  static inline const std::string EU_USER_KEY = "eu_user";

  // The catalogue version announced by remote settings: the float under "promo_version_key".
  static float promo_server_version();
  static void set_promo_server_version(float version);

  // Reads the remote switches once per process; a second call changes nothing.
  static void Initialize();

  // The built-in addresses from the settings' content host ("cdn_host"); called at start
  // before Initialize.
  static void ApplySettings(const Settings& settings);
  // The remote settings' address: the setting "remote_config_url", else the content host's
  // tz/rhymes/android/hindi/remote-config.json.
  static std::string RemoteConfigLink(const Settings& settings);

  // Whether the app tells a parent that there is no content host (the package's placeholder):
  // the program turns it on; tests that serve the placeholder host from a fake web leave it off.
  static inline AppLocal<bool> tellMissingContentHost{false};
  // Where the user's settings file is, to tell a parent where the content host is set.
  static inline AppLocal<std::string> userSettingsFile{};
  // Whether videos have somewhere to come from: false while tellMissingContentHost is on and
  // the content prefix (from the settings, or a remote setting) is on a placeholder host.
  static bool HasContentHost();
  // Whether the host of `url` is a placeholder that no server answers for: empty, or a name
  // under the reserved ".example" or ".invalid" domains.
  static bool IsPlaceholderAddress(const std::string& url);
};

}  // namespace SongsActivity
