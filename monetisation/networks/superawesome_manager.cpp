/*
 * Chooses the banner, interstitial and video placement ids for this device and turns id strings
 * into the integers the SDK calls take. The accessors first go through EnsureInitialized, which
 * measures the screen and stores the choice, so later changes to the screen or to AdIds go unseen
 * while the flag is set.
 */
#include "monetisation/networks/superawesome_manager.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "monetisation/ad_ids.h"
#include "platform/host.h"
#include "platform/platform.h"

namespace tsr::ads::SuperawesomeAds {

void Manager::EnsureInitialized() {
  if (initialized) return;
  initialized = true;
  saBanId = IsTabletOrNot() ? AdIds::saTabBannerId : AdIds::saMobBannerId;
  saIntId = IsTabletOrNot() ? AdIds::saTabInterstitialId : AdIds::saMobInterstitialId;
  // The video id does not depend on the kind of device.
  saVideoId = AdIds::saVideoId;
}

bool Manager::IsTabletOrNot() {
  const Host* host = Services().host;
  // Without a host there is no screen to measure, so the phone ids are chosen.
  if (!host) return false;
  // A density of 0 makes the sides infinite (a tablet), or undefined where a side is 0 too.
  float dpi = host->ScreenDpi();
  float width = static_cast<float>(host->ScreenWidth()) / dpi;
  float height = static_cast<float>(host->ScreenHeight()) / dpi;
  // Pixels over dots per inch give inches: 1600 by 1200 at 200 dpi is 8 by 6, a diagonal of 10 and
  // so a tablet. A diagonal of exactly 6.5 still counts as a phone.
  float diagonal = std::sqrt(width * width + height * height);
  return diagonal > 6.5f;
}

const std::string& Manager::SA_BAN_ID() {
  EnsureInitialized();
  return saBanId;
}

const std::string& Manager::SA_INT_ID() {
  EnsureInitialized();
  return saIntId;
}

const std::string& Manager::SA_VIDEO_ID() {
  EnsureInitialized();
  return saVideoId;
}

int32_t Manager::PlacementId(const std::string& id) {
  int32_t value = 0;
  const char* end = id.data() + id.size();
  auto [ptr, ec] = std::from_chars(id.data(), end, value);
  // Parsing stops at the first character that is not a digit, so "12ab" gives 12 with no error;
  // comparing ptr with the end rejects it. A number too large for int32 sets ec.
  if (ec != std::errc() || ptr != end) {
    Debug::LogWarning("superawesome: placement id \"{}\" is not a number; using 0", id);
    return 0;
  }
  return value;
}

void Manager::ResetForTests() {
  initialized = false;
  saBanId->clear();
  saIntId->clear();
  saVideoId->clear();
}

}  // namespace tsr::ads::SuperawesomeAds
