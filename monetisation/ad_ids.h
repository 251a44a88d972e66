#pragma once
// Ad switches and the kid-safe network's placement ids, refreshed from remote settings once
// at start (Initialize). Placement ids are five-digit decimal numbers held as strings.

#include "engine/core/app_scope.h"

#include <string>

class Settings;

class AdIds {
 public:
  static inline AppLocal<bool> adexEnabled{true};
  static inline AppLocal<bool> readAdexEnabled{true};
  static inline AppLocal<bool> superAwesomeEnabled{true};
  static inline AppLocal<std::string> saTabBannerId;
  static inline AppLocal<std::string> saMobBannerId;
  static inline AppLocal<std::string> saTabInterstitialId;
  static inline AppLocal<std::string> saMobInterstitialId;
  static inline AppLocal<std::string> saVideoId;
  // The child-directed tag of "adex" requests.
  static inline AppLocal<bool> childAdsAllowed{true};

  // Reads the remote switches, each defaulting to its current value. No guard: a second
  // call reads again.
  static void Initialize();
  // The remote "kidoz_enabled_key", read afresh each time.
  static bool kidozEnabled();

  // The placement ids from the built-in settings; called at start before Initialize.
  static void ApplySettings(const Settings& settings);
};
