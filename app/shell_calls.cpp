#include "app/shell_calls.h"

#include "app/app_constants.h"
#include "app/songs_constants.h"
#include "app/user_settings.h"
#include "audio/back_ground_music.h"
#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engagement/analytics_script.h"
#include "menus/button_animator_handler.h"
#include "menus/info_panels.h"
#include "ui/dialog_box_creator.h"
#include "ui/panel_counter.h"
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
  if (!prefs) return true;
  return prefs->GetInt(key, AppConstants::BOOL_TRUE) == AppConstants::BOOL_TRUE;
}

}  // namespace

void SetBannerActive(bool active) { Debug::Log("banner wanted: {}", active); }

void ShowInterstitial(std::function<void()> onClosed) {
  if (onClosed) onClosed();
}

void PlayButtonClick() {
  if (OtherAudioSources* audio = OtherAudioSources::Instance) audio->PlayButtonClick();
}

void PauseBackgroundMusic() {
  if (BackGroundMusic* music = BackGroundMusic::Instance; music && music->bgMusicSource) {
    music->bgMusicSource->Pause();
  }
}

void PlayBackgroundMusic() {
  if (BackGroundMusic* music = BackGroundMusic::Instance) music->ResumeBackGroundMusic();
}

void StopVoicePrompt() {
  if (Talker* talker = Talker::Instance(); talker && talker->audioSource) talker->audioSource->Stop();
}

void PlayOnExitingApp() {
  if (Talker* talker = Talker::Instance()) talker->PlayOnExitingApp();
}

bool GetAutoPlayVal() {
  if (auto* settings = usersettings::UserSettings::Instance) return settings->GetAutoPlayVal();
  return SettingOn("autoplay");
}

bool GetBGMusicVal() {
  if (auto* settings = usersettings::UserSettings::Instance) return settings->GetBGMusicVal();
  return SettingOn("bgmusic");
}

void SendEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  if (AnalyticsScript* analytics = AnalyticsScript::Instance) {
    analytics->SendEvent(name, parameter, value);
    return;
  }
  Debug::Log("xxxxxx Logging Event: {} : {} : {}", name, parameter, value);
  if (SongsActivity::Constants::EU_USER || !Services().analytics) return;
  Services().analytics->LogEvent(name, parameter, value);
}

void CloseAllPanels() {
  if (PanelCounter* panels = PanelCounter::Instance) panels->CloseAllPanels();
}

void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
              std::function<void(bool first)> answer) {
  DialogBoxCreator* creator = DialogBoxCreator::Instance;
  if (!creator) {
    // Without dialogs the question cannot be asked: keep the app as it is.
    Trace::Emit("dialog_skipped", {{"text", body}, {"buttons", {yes, no}}});
    if (answer) answer(false);
    return;
  }
  creator->CreateNewDialogBox(body, yes, no, [answer](ButtonClickType clicked) {
    if (answer) answer(clicked == ButtonClickType::OPTION1);
  });
}

void OpenGate(std::function<void(bool completed)> done) {
  if (ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance) {
    gate->OpenButtonHandler(std::move(done));
    return;
  }
  if (done) done(true);
}

void OpenSettingsPopup() {}
void OpenLovePanel() {
  if (LovePanel* panel = LovePanel::Instance) panel->Open();
}

void OpenFAQPanel() {
  if (FAQPanel* panel = FAQPanel::Instance) panel->Open();
}
void OpenMoreAppsPanel() {}
void StartRatingProcess() {}
bool IsRatingInProgress() { return false; }

}  // namespace ShellCalls
