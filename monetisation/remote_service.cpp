/*
 * Answers each ad setting by asking the remote configuration for its key and handing over a
 * fallback. The network lists fall back to constants of the class, the account ids to the built-in
 * settings and the child flag to true. Nothing is stored here, so two reads may differ; a caller
 * that needs a stable value keeps its own copy, as the readadex manager does.
 */
#include "monetisation/remote_service.h"

#include "platform/platform.h"
#include "platform/remote_config.h"
#include "platform/settings.h"

namespace {
// A remote string whose default is an account value from the built-in settings.
std::string Remote(const std::string& key, const std::string& fallback) {
  // The remote configuration service must be in place before the first read.
  return Services().remoteConfig->GetString(key, fallback);
}
std::string Account(const std::string& key, const std::string& setting) {
  // The fallback is an argument, so the built-in setting is looked up on each call, even when a
  // remote value is then returned.
  return Remote(key, Settings::Get().String(setting));
}
}  // namespace

std::string RemoteService::BANNER_NETWORKS_KEY() {
  // The string is returned as it comes: a remote list stands in for the whole default and is not
  // merged with it.
  return Remote("BANNER_NETWORKS_KEY", DEFAULT_BANNER_NETWORKS);
}
std::string RemoteService::INTERESTIAL_NETWORKS_KEY() {
  return Remote("INTERESTIAL_NETWORKS_KEY", DEFAULT_INTERESTIAL_NETWORKS);
}
std::string RemoteService::REWARD_NETWORKS_KEY() {
  return Remote("REWARD_NETWORKS_KEY", DEFAULT_REWARD_NETWORKS);
}
std::string RemoteService::ADMOB_BANNER_ADS_KEY() {
  return Account("ADMOB_BANNER_ADS_KEY", "admob_banner_id");
}
std::string RemoteService::ADMOB_INTERSTITIAL_ADS_KEY() {
  return Account("ADMOB_INTERSTITIAL_ADS_KEY", "admob_interstitial_id");
}
std::string RemoteService::ADMOB_ID_KEY() {
  return Account("ADMOB_ID_KEY", "admob_app_id");
}
std::string RemoteService::ADEX_BANNER_ADS_KEY() {
  return Account("ADEX_BANNER_ADS_KEY", "adex_banner_id");
}
std::string RemoteService::ADEX_INTERSTITIAL_ADS_KEY() {
  return Account("ADEX_INTERSTITIAL_ADS_KEY", "adex_interstitial_id");
}
std::string RemoteService::READ_ADEX_BANNER_ADS_KEY() {
  return Account("READ_ADEX_BANNER_ADS_KEY", "readadex_banner_id");
}
std::string RemoteService::READ_ADEX_INTERSTITIAL_ADS_KEY() {
  return Account("READ_ADEX_INTERSTITIAL_ADS_KEY", "readadex_interstitial_id");
}
bool RemoteService::CHILD_AD_ALLOWED() {
  return Services().remoteConfig->GetBool("CHILD_AD_ALLOWED", true);
}
