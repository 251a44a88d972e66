#pragma once
// The placement ids of the "superawesome" network, chosen on first use by the kind of device:
// tablet ids on a screen whose diagonal is over 6.5 inches, phone ids otherwise. Ids are
// decimal strings, parsed at every call into the SDK (PlacementId).

#include <cstdint>
#include <string>

namespace tsr::ads::SuperawesomeAds {

class Manager {
 public:
  static const std::string& SA_BAN_ID();
  static const std::string& SA_INT_ID();
  static const std::string& SA_VIDEO_ID();

  // The integer of a placement id; 0 (logged) when it is not a decimal int32.
  static int32_t PlacementId(const std::string& id);

  static void ResetForTests();

 private:
  static void EnsureInitialized();
  static bool IsTabletOrNot();

  static inline bool initialized = false;
  static inline std::string saBanId;
  static inline std::string saIntId;
  static inline std::string saVideoId;
};

}  // namespace tsr::ads::SuperawesomeAds
