#pragma once
// App-wide fixed values: scene names, preference key names, the build's version and store.

#include "engine/core/app_scope.h"

#include <cstdint>
#include <string>

enum class MarketInfo : int32_t { Google = 0, Amazon = 1 };

// The value name, used as text ("Google" in the feedback mail, an analytics parameter name).
const char* ToString(MarketInfo market);

class Settings;

class AppConstants {
 public:
  static constexpr int32_t SECONDSINADAY = 86400;
  static constexpr int32_t BOOL_TRUE = 1;
  static constexpr int32_t BOOL_FALSE = 0;
  static inline const std::string MAINSCENE = "MainScene";
  static inline const std::string INTROSCENE = "IntroScene";
  static inline const std::string RATEUSCOUNTER = "RateUsCounter_";
  static inline const std::string INSTALLTIMESTAMP = "InstallTimeStamp_";
  static inline const std::string SESSIONCOUNTER = "SessionCounter";
  static inline const std::string DAYSSINCEAPPINSTALLED = "DaysSinceInstalled";
  // The support mail address: the setting "support_mail" (ApplySettings).
  static inline AppLocal<std::string> MAILADDRESS{"support@rhymebox.example"};
  static inline const std::string MAILPREFIX = "mailto:";
  static inline const std::string PROMOKEYWORD = "promo";
  static inline const std::string UPDATEAPPKEYWORD = "update";
  static constexpr int32_t BUNDLEVERSION = 35;
  static inline const std::string VERSION = "1.34";
  static constexpr MarketInfo TARGET_MARKET = MarketInfo::Google;
  static inline const std::string HAS_RATED_APP = "hasratedapp";
  static constexpr float ROUND_PROMO_DELAY = 5.0f;

  // The version of the more-apps catalogue cached on the device: the float under
  // "promo_version", 1 when absent. Writing does not save the store.
  static float promo_version();
  static void set_promo_version(float version);

  // Takes the values that are settings (the support mail address) from the built-in settings.
  static void ApplySettings(const Settings& settings);
};
