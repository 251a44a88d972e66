#pragma once
// The placement ids of the "superawesome" network, chosen on first use by the kind of device:
// tablet ids on a screen whose diagonal is over 6.5 inches, phone ids otherwise. Ids are
// decimal strings, parsed at every call into the SDK (PlacementId).

#include "engine/core/app_scope.h"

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

  // Forgets the ids read so far: the next read looks at the screen again.
  static void ResetForTests();

 private:
  static void EnsureInitialized();
  static bool IsTabletOrNot();

  static inline AppLocal<bool> initialized{false};
  static inline AppLocal<std::string> saBanId;
  static inline AppLocal<std::string> saIntId;
  static inline AppLocal<std::string> saVideoId;
};

}  // namespace tsr::ads::SuperawesomeAds
