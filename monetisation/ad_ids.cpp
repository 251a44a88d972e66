/*
 * Fills the app-wide ad switches and placement ids from remote config and built-in settings. Each
 * read hands over the field's present value as its default, so an earlier value serves as the
 * fallback for a later read.
 */
#include "monetisation/ad_ids.h"

#include "platform/platform.h"
#include "platform/remote_config.h"
#include "platform/settings.h"

void AdIds::Initialize() {
  const RemoteConfig& remote = *Services().remoteConfig;
  adexEnabled = remote.GetBool("AdEx_enable", adexEnabled);
  readAdexEnabled = remote.GetBool("read_AdEx_enable", readAdexEnabled);
  superAwesomeEnabled = remote.GetBool("sa_enabled_key", superAwesomeEnabled);
  childAdsAllowed = remote.GetBool("should_Set_Child_Ads", childAdsAllowed);
}

// Nothing is stored here, unlike the other switches, so callers must not expect the answer to stay
// the same between calls.
bool AdIds::kidozEnabled() {
  return Services().remoteConfig->GetBool("kidoz_enabled_key", true);
}

void AdIds::ApplySettings(const Settings& settings) {
  saTabBannerId = settings.String("sa_tab_banner_id", saTabBannerId);
  saMobBannerId = settings.String("sa_mob_banner_id", saMobBannerId);
  saTabInterstitialId = settings.String("sa_tab_interstitial_id", saTabInterstitialId);
  saMobInterstitialId = settings.String("sa_mob_interstitial_id", saMobInterstitialId);
  saVideoId = settings.String("sa_video_id", saVideoId);
}
