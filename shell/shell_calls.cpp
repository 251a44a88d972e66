#include "foundation/shell_calls.h"

#include "ads/banner_service.h"
#include "ads/interestial_service.h"
#include "audio/back_ground_music.h"
#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engagement/analytics_script.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/app_constants.h"
#include "foundation/user_settings.h"
#include "menus/button_animator_handler.h"
#include "menus/info_panels.h"
#include "menus/main_button.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "promo/more_apps_panel.h"
#include "ui/dialog_box_creator.h"
#include "ui/panel_counter.h"
#include "video/media_player_ui.h"

namespace ShellCalls {

namespace {

// A user setting read from the store when the settings component is not there: an int 0/1
// under `key`, a missing key being the first-start default, on.
bool StoredSettingOn(const std::string& key) {
  Prefs* prefs = Services().prefs;
  if (!prefs) return true;
  return prefs->GetInt(key, AppConstants::BOOL_TRUE) == AppConstants::BOOL_TRUE;
}

}  // namespace

void SetBannerActive(bool active) {
  tsr::ads::BannerService::SetBannerActive(active);
}

void ShowInterstitial(std::function<void()> onClosed) {
  tsr::ads::InterestialService::ShowAdIfApplicable(std::move(onClosed));
}

void PlayButtonClick() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
}

void PauseBackgroundMusic() {
  if (BackGroundMusic::Instance) BackGroundMusic::Instance->PauseBackGroundMusic();
}

void PlayBackgroundMusic() {
  // Goes on where the video paused it.
  if (BackGroundMusic::Instance) BackGroundMusic::Instance->ResumeBackGroundMusic();
}

void StopVoicePrompt() {
  if (Talker::Instance()) Talker::Instance()->Stop();
}

void PlayOnExitingApp() {
  if (Talker::Instance()) Talker::Instance()->PlayOnExitingApp();
}

void PlayMoreAppsAudio() {
  if (Talker::Instance()) Talker::Instance()->PlayMoreAppsAudio();
}

bool IsVideoPlayerOpen() {
  return MediaPlayerUI::Instance && MediaPlayerUI::Instance->isVideoPlayerOpened;
}

void SetMoreAppsLoaded() {
  if (MainButton::Instance) MainButton::Instance->moreAppsLoaded = true;
}

bool GetAutoPlayVal() {
  if (usersettings::UserSettings::Instance)
    return usersettings::UserSettings::Instance->GetAutoPlayVal();
  return StoredSettingOn(usersettings::UserSettings::AUTOPLAY_KEY);
}

bool GetBGMusicVal() {
  if (usersettings::UserSettings::Instance)
    return usersettings::UserSettings::Instance->GetBGMusicVal();
  return StoredSettingOn(usersettings::UserSettings::BGMUSIC_KEY);
}

void SendEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  if (AnalyticsScript::Instance) {
    AnalyticsScript::Instance->SendEvent(name, parameter, value);
  } else {
    Debug::LogWarning("analytics event {} dropped: no analytics component", name);
  }
}

void CloseAllPanels() {
  if (PanelCounter::Instance) PanelCounter::Instance->CloseAllPanels();
}

void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
              std::function<void(bool first)> answer) {
  if (!DialogBoxCreator::Instance) {
    // Nowhere to ask: keep the app as it is.
    Debug::LogWarning("no dialog box creator; \"{}\" answered \"{}\"", body, no);
    if (answer) answer(false);
    return;
  }
  DialogBoxCreator::Instance->CreateNewDialogBox(
      body, yes, no,
      [answer](ButtonClickType click) {
        if (answer) answer(click == ButtonClickType::OPTION1);
      },
      DialogBoxType::Info, false);
}

void OpenGate(std::function<void(bool completed)> done) {
  if (!ButtonAnimatorHandler::Instance) {
    // No gate, no guarded action: a child must not get through by its absence.
    Debug::LogWarning("no parental gate in this scene; the guarded action is refused");
    if (done) done(false);
    return;
  }
  ButtonAnimatorHandler::Instance->OpenButtonHandler(std::move(done));
}

// The settings popup and the rating flow are not in this build yet.
void OpenSettingsPopup() {
  Trace::Emit("panel_unavailable", {{"panel", "settings"}});
}
void OpenLovePanel() {
  if (LovePanel::Instance) LovePanel::Instance->Open();
}

void OpenFAQPanel() {
  if (FAQPanel::Instance) FAQPanel::Instance->Open();
}

void OpenMoreAppsPanel() {
  if (MoreAppsPanel::Instance) MoreAppsPanel::Instance->Open();
}
void StartRatingProcess() {
  Trace::Emit("panel_unavailable", {{"panel", "rate_us"}});
}
bool IsRatingInProgress() {
  return false;
}

}  // namespace ShellCalls
