#pragma once
// Ad switches and the kid-safe network's placement ids, refreshed from remote settings once
// at start (Initialize). Placement ids are five-digit decimal numbers held as strings.

#include <string>

class AdIds {
 public:
  static inline bool adexEnabled = true;
  static inline bool readAdexEnabled = true;
  static inline bool superAwesomeEnabled = true;
  static inline std::string saTabBannerId;
  static inline std::string saMobBannerId;
  static inline std::string saTabInterstitialId;
  static inline std::string saMobInterstitialId;
  static inline std::string saVideoId;
  // The child-directed tag of "adex" requests.
  static inline bool childAdsAllowed = true;

  // Reads the remote switches, each defaulting to its current value. No guard: a second
  // call reads again.
  static void Initialize();
  // The remote "kidoz_enabled_key", read afresh each time.
  static bool kidozEnabled();

  // The placement ids from the built-in settings; called at start before Initialize.
  static void ApplySettings();
  // Back to the built-in values (a fresh process, in tests).
  static void ResetForTests();
};
