#pragma once
// The content addresses and the remote switches read once at start-up.

#include <cstdint>
#include <string>

namespace SongsActivity {

class Constants {
 public:
  // Prefix of every video address: prefix + "/" + the video's relative path. No trailing slash.
  static inline std::string SONGS_CDN_PREFIX = "https://cdn.rhymebox.example/tz/rhymes/android";
  static inline std::string JSON_FILE_LINK =
      "https://cdn.rhymebox.example/tz/rhymes/android/hindi/moreapps.json";
  static inline bool _initialized = false;
  // Cross-promotion off (no catalogue, no more-apps button after a video); ads unaffected.
  static inline bool DISABLE_ADS = false;
  // Videos played between two interstitials.
  static inline int32_t SHOW_AD_AFTER_ITRRATION = 2;
  // No analytics events at all.
  static inline bool EU_USER = false;
  // Each video start also fetches at most one video not yet on the device.
  static inline bool autoDownloadEnabled = false;
  static inline const std::string SONGS_CDN_PREFIX_KEY = "songs_cdn_prefix";
  static inline const std::string DISABLE_ADS_KEY = "disable_ads_ver";
  static inline const std::string SHOW_AD_AFTER_ITRRATION_KEY = "ad_itration";
  static inline const std::string EU_USER_KEY = "eu_user";

  // The catalogue version announced by remote settings: the float under "promo_version_key".
  static float promo_server_version();
  static void set_promo_server_version(float version);

  // Reads the remote switches once per process; a second call changes nothing.
  static void Initialize();

  // The remote settings' address: the setting "remote_config_url", else the content host's
  // hindi/remote-config.json.
  static inline std::string REMOTE_CONFIG_LINK =
      "https://cdn.rhymebox.example/tz/rhymes/android/hindi/remote-config.json";
  // Where the user's settings file is, to tell a parent where the content host is set.
  static inline std::string userSettingsFile;

  // The built-in addresses from the settings' content host ("cdn_host"); called at start
  // before Initialize.
  static void ApplySettings();
  // Whether videos have somewhere to come from: false once ApplySettings has run with the
  // placeholder host of the package (a name under the reserved ".example" or ".invalid"
  // domains) and no remote setting has given a real prefix since. Always true before
  // ApplySettings (tests that set the prefix themselves).
  static bool HasContentHost();
  // Whether the host of `url` is a placeholder that no server answers for.
  static bool IsPlaceholderAddress(const std::string& url);
  // Back to the built-in values (a fresh process, in tests).
  static void ResetForTests();
};

}  // namespace SongsActivity
