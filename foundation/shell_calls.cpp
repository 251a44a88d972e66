/*
 * Routes each free function to the installed handler, or to a shared plain Handler when there is
 * none. The base methods defined here are the neutral behaviour: settings come from the settings
 * component or straight from the store, and a call with a callback still answers it, so a caller
 * waiting for the answer can go on. The target is looked up at each call, so Install takes effect
 * from the next one.
 */
#include "foundation/shell_calls.h"

#include "engine/core/app_scope.h"
#include "engine/core/log.h"
#include "foundation/app_constants.h"
#include "foundation/user_settings.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace ShellCalls {

namespace {

// A user setting read from the store when the settings component is not there: an int 0/1
// under `key`, a missing key being the first-start default, on.
bool StoredSettingOn(const std::string& key) {
  // Without a store the answer is on as well. A stored value other than BOOL_TRUE counts as off.
  Prefs* prefs = Services().prefs;
  if (!prefs) return true;
  return prefs->GetInt(key, AppConstants::BOOL_TRUE) == AppConstants::BOOL_TRUE;
}

// Built on first use and shared by all calls; the base class has no data members, so nothing
// carries over between them.
Handler& Neutral() {
  static Handler neutral;
  return neutral;
}

// The running app's handler.
AppLocal<Handler*> installed{nullptr};

// Returns a reference that is valid even with nothing installed, so the forwarding functions need
// no null check.
Handler& Current() {
  Handler* handler = installed;
  return handler ? *handler : Neutral();
}

}  // namespace

void Handler::SetBannerActive(bool) {}

// Runs the callback before returning, so a caller must have its state ready before the call, not
// after it.
void Handler::ShowInterstitial(std::function<void()> onClosed) {
  if (onClosed) onClosed();
}

bool Handler::GetAutoPlayVal() {
  // The store is read only while no settings component exists.
  if (usersettings::UserSettings::Instance)
    return usersettings::UserSettings::Instance->GetAutoPlayVal();
  return StoredSettingOn(usersettings::UserSettings::AUTOPLAY_KEY);
}

bool Handler::GetBGMusicVal() {
  if (usersettings::UserSettings::Instance)
    return usersettings::UserSettings::Instance->GetBGMusicVal();
  return StoredSettingOn(usersettings::UserSettings::BGMUSIC_KEY);
}

// Only the name reaches the log; the parameter and the value are dropped.
void Handler::SendEvent(const std::string& name, const std::string&, const std::string&) {
  Debug::LogWarning("analytics event {} dropped: no analytics component", name);
}

// Answers false before returning, the same as the second button or a close. Callers should
// therefore put the action that changes something on the first button.
void Handler::AskYesNo(const std::string& body, const std::string&, const std::string& no,
                       std::function<void(bool first)> answer) {
  // Nowhere to ask: keep the app as it is.
  Debug::LogWarning("no dialog box creator; \"{}\" answered \"{}\"", body, no);
  if (answer) answer(false);
}

void Handler::OpenGate(std::function<void(bool completed)> done) {
  // No gate, no guarded action: a child must not get through by its absence.
  Debug::LogWarning("no parental gate in this scene; the guarded action is refused");
  if (done) done(false);
}

// Answers Close rather than Second, so the caller can tell that neither option was chosen.
void Handler::AskFeedbackQuestion(const std::string& body, const std::string&, const std::string&,
                                  std::function<void(Answer)> answer) {
  Debug::LogWarning("no dialog box creator; \"{}\" is not asked", body);
  if (answer) answer(Answer::Close);
}

// This kind of question has no close button, so Second is given instead of a Close that callers
// need not expect.
void Handler::AskSimpleQuestion(const std::string& body, const std::string&, const std::string&,
                                std::function<void(Answer)> answer) {
  Debug::LogWarning("no dialog box creator; \"{}\" is not asked", body);
  if (answer) answer(Answer::Second);
}

// Stores only the pointer: the previous handler is neither deleted nor told. Install null or
// another handler before destroying this one, or the next call goes through a dangling pointer.
void Install(Handler* handler) {
  installed = handler;
}

void SetBannerActive(bool active) {
  Current().SetBannerActive(active);
}
// The callback is moved along, here and in the calls below, so its captured state is not copied at
// this step.
void ShowInterstitial(std::function<void()> onClosed) {
  Current().ShowInterstitial(std::move(onClosed));
}
void PlayButtonClick() {
  Current().PlayButtonClick();
}
void PauseBackgroundMusic() {
  Current().PauseBackgroundMusic();
}
void PlayBackgroundMusic() {
  Current().PlayBackgroundMusic();
}
void StopVoicePrompt() {
  Current().StopVoicePrompt();
}
void PlayOnExitingApp() {
  Current().PlayOnExitingApp();
}
void PlayMoreAppsAudio() {
  Current().PlayMoreAppsAudio();
}
bool IsVideoPlayerOpen() {
  return Current().IsVideoPlayerOpen();
}
void SetMoreAppsLoaded() {
  Current().SetMoreAppsLoaded();
}
void PlayOnRateUsShown() {
  Current().PlayOnRateUsShown();
}
void PlayOnUpdateAvailable() {
  Current().PlayOnUpdateAvailable();
}
bool GetAutoPlayVal() {
  return Current().GetAutoPlayVal();
}
bool GetBGMusicVal() {
  return Current().GetBGMusicVal();
}
void SendEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  Current().SendEvent(name, parameter, value);
}
void CloseAllPanels() {
  Current().CloseAllPanels();
}
void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
              std::function<void(bool first)> answer) {
  Current().AskYesNo(body, yes, no, std::move(answer));
}
// Hands both outcomes to the caller; use it when a refusal needs handling too.
void OpenGate(std::function<void(bool completed)> done) {
  Current().OpenGate(std::move(done));
}
// `leave` is moved into the wrapper because the gate may answer after this function has returned.
// A refused or closed gate is swallowed here and the caller hears nothing; an empty `leave` does
// nothing even after a completed hold.
void ThroughGate(std::function<void()> leave) {
  Current().OpenGate([leave = std::move(leave)](bool completed) {
    if (completed && leave) leave();
  });
}
void AskFeedbackQuestion(const std::string& body, const std::string& first,
                         const std::string& second, std::function<void(Answer)> answer) {
  Current().AskFeedbackQuestion(body, first, second, std::move(answer));
}
void AskSimpleQuestion(const std::string& body, const std::string& first, const std::string& second,
                       std::function<void(Answer)> answer) {
  Current().AskSimpleQuestion(body, first, second, std::move(answer));
}
void PressBack() {
  Current().PressBack();
}
void ShowCatalogue() {
  Current().ShowCatalogue();
}
void MarkCatalogueHidden() {
  Current().MarkCatalogueHidden();
}
void OpenSettingsPopup() {
  Current().OpenSettingsPopup();
}
void OpenLovePanel() {
  Current().OpenLovePanel();
}
void OpenFAQPanel() {
  Current().OpenFAQPanel();
}
void OpenMoreAppsPanel() {
  Current().OpenMoreAppsPanel();
}
void StartRatingProcess() {
  Current().StartRatingProcess();
}
bool IsRatingInProgress() {
  return Current().IsRatingInProgress();
}
void OnStoredVideosChanged() {
  Current().OnStoredVideosChanged();
}
// Without a handler this gives 0, the same as when no download was running.
int StopAllDownloads() {
  return Current().StopAllDownloads();
}
void ShowWatchLimitReached() {
  Current().ShowWatchLimitReached();
}
void ShowBedtimeReached() {
  Current().ShowBedtimeReached();
}
void CompleteRatingProcess() {
  Current().CompleteRatingProcess();
}
void ShowRateUsButton(bool shown) {
  Current().ShowRateUsButton(shown);
}
// Asks for no gate at this point, so the caller passes one first, for example by calling this from
// the `leave` given to ThroughGate.
void OpenStorePage(const std::string& storeId) {
  Current().OpenStorePage(storeId);
}

}  // namespace ShellCalls
