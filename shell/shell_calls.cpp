#include "foundation/shell_calls.h"

#include "ads/banner_service.h"
#include "ads/interestial_service.h"
#include "audio/back_ground_music.h"
#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engagement/analytics_script.h"
#include "engagement/rate_us_process.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/app_constants.h"
#include "foundation/user_settings.h"
#include "menus/button_animator_handler.h"
#include "menus/info_panels.h"
#include "menus/main_button.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "promo/market_url_helper.h"
#include "ui/dialog_box_creator.h"
#include "ui/panel_counter.h"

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

void PlayOnRateUsShown() {
  if (Talker::Instance()) Talker::Instance()->PlayOnRateUsShown();
}

void PlayOnUpdateAvailable() {
  if (Talker::Instance()) Talker::Instance()->PlayOnUpdateAvailable();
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

namespace {

void Ask(const std::string& body, const std::string& first, const std::string& second,
         bool showClose, DialogBoxType type, std::function<void(Answer)> answer) {
  if (!DialogBoxCreator::Instance) {
    Debug::LogWarning("no dialog box creator; \"{}\" is not asked", body);
    if (answer) answer(showClose ? Answer::Close : Answer::Second);
    return;
  }
  DialogCallback callback = [answer](ButtonClickType click) {
    if (!answer) return;
    switch (click) {
      case ButtonClickType::OPTION1:
        answer(Answer::First);
        break;
      case ButtonClickType::OPTION2:
        answer(Answer::Second);
        break;
      case ButtonClickType::CLOSE:
        answer(Answer::Close);
        break;
    }
  };
  if (showClose) {
    DialogBoxCreator::Instance->CreateNewDialogBox(body, first, second, true, std::move(callback),
                                                   type);
  } else {
    DialogBoxCreator::Instance->CreateNewDialogBox(body, first, second, std::move(callback), type,
                                                   false);
  }
}

}  // namespace

void AskFeedbackQuestion(const std::string& body, const std::string& first,
                         const std::string& second, std::function<void(Answer)> answer) {
  Ask(body, first, second, true, DialogBoxType::Feedback, std::move(answer));
}

void AskSimpleQuestion(const std::string& body, const std::string& first, const std::string& second,
                       std::function<void(Answer)> answer) {
  Ask(body, first, second, false, DialogBoxType::Simple, std::move(answer));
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

// The settings popup, the more-apps panel and the rating flow are not in this build yet.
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
  Trace::Emit("panel_unavailable", {{"panel", "more_apps"}});
}
void StartRatingProcess() {
  if (RateUsProcess::Instance) {
    RateUsProcess::Instance->OnStartRatingProcess(nullptr);
  } else {
    Trace::Emit("panel_unavailable", {{"panel", "rate_us"}});
  }
}

bool IsRatingInProgress() {
  return RateUsProcess::Instance && RateUsProcess::Instance->IsRatingInProgress();
}

void CompleteRatingProcess() {
  if (RateUsProcess::Instance) RateUsProcess::Instance->OnComplete(true);
}

void ShowRateUsButton(bool shown) {
  Trace::Emit("rate_us_button", {{"shown", shown}});
  if (MainButton::Instance) MainButton::Instance->ShowRateUs(shown);
}

void OpenStorePage(const std::string& storeId) {
  if (MarketURLHelper::Instance) {
    MarketURLHelper::Instance->OpenMarketUrl(storeId, PromotionType::None);
  } else {
    Debug::LogWarning("no store link helper; the store page of {} is not opened", storeId);
  }
}

}  // namespace ShellCalls
