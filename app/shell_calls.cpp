/*
 * Gives the shell its calls into the rest of the app, many of them empty here. Calls that take a
 * callback run it before they return, so a caller waiting on an interstitial, a question or the
 * gate carries on inside its own call. Settings are read from the prefs, and events go to the log
 * and then to the analytics service.
 */
#include "app/shell_calls.h"

#include "app/app_constants.h"
#include "app/songs_constants.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "platform/analytics.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace ShellCalls {

namespace {

// A user setting as an int 0/1 under `key`; a missing key is the first-start default, on.
bool SettingOn(const std::string& key) {
  Prefs* prefs = Services().prefs;
  // Without a prefs service a setting counts as on, like a missing key; a stored value other than
  // BOOL_TRUE is off.
  if (!prefs) return true;
  return prefs->GetInt(key, AppConstants::BOOL_TRUE) == AppConstants::BOOL_TRUE;
}

}  // namespace

void SetBannerActive(bool active) { Debug::Log("banner wanted: {}", active); }

void ShowInterstitial(std::function<void()> onClosed) {
  if (onClosed) onClosed();
}

void PlayButtonClick() {}
void PauseBackgroundMusic() {}
void PlayBackgroundMusic() {}
void StopVoicePrompt() {}
void PlayOnExitingApp() {}

bool GetAutoPlayVal() { return SettingOn("autoplay"); }
bool GetBGMusicVal() { return SettingOn("bgmusic"); }

void SendEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  Debug::Log("xxxxxx Logging Event: {} : {} : {}", name, parameter, value);
  // The log line above is written for EU users too; only the send is held back.
  if (SongsActivity::Constants::EU_USER || !Services().analytics) return;
  Services().analytics->LogEvent(name, parameter, value);
}

void CloseAllPanels() {}

void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
              std::function<void(bool first)> answer) {
  // Without dialogs the question cannot be asked: keep the app as it is.
  Trace::Emit("dialog_skipped", {{"text", body}, {"buttons", {yes, no}}});
  if (answer) answer(false);
}

void OpenGate(std::function<void(bool completed)> done) {
  if (done) done(true);
}

void OpenSettingsPopup() {}
void OpenLovePanel() {}
void OpenFAQPanel() {}
void OpenMoreAppsPanel() {}
void StartRatingProcess() {}
bool IsRatingInProgress() { return false; }

}  // namespace ShellCalls
