#include "shell/shell_calls.h"

#include "ads/ad_outlets.h"
#include "ads/banner_service.h"
#include "ads/interestial_service.h"
#include "audio/back_ground_music.h"
#include "audio/other_audio_sources.h"
#include "audio/talker.h"
#include "engagement/analytics_script.h"
#include "engagement/rate_us_process.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/bedtime.h"
#include "foundation/texts.h"
#include "foundation/watch_limit.h"
#include "menus/button_animator_handler.h"
#include "menus/info_panels.h"
#include "menus/main_button.h"
#include "menus/settings_popup.h"
#include "promo/market_url_helper.h"
#include "promo/more_apps_panel.h"
#include "shell/user_input.h"
#include "ui/dialog_box_creator.h"
#include "ui/panel_counter.h"
#include "video/categories_panel.h"
#include "video/download_all.h"
#include "video/media_player_ui.h"
#include "video/set_video_buttons.h"
#include "video/video_button.h"

namespace {

const std::string WATCH_LIMIT_TEXT = "That's all for today!";
// "+15 minutes": the pattern is filled in the language of the moment the box shows.
const std::string GRANT_PATTERN = "+{0} minutes";
const std::string BEDTIME_TEXT = "It's bedtime. Good night!";

std::string GrantLabel(int32_t minutes) {
  return Texts::Format(Texts::Tr(GRANT_PATTERN), {std::to_string(minutes)});
}

AppShellCalls& TheShellCalls() {
  static AppShellCalls calls;
  return calls;
}

}  // namespace

void AppShellCalls::SetBannerActive(bool active) {
  tsr::ads::BannerService::SetBannerActive(active);
}

void AppShellCalls::ShowInterstitial(std::function<void()> onClosed) {
  tsr::ads::InterestialService::ShowAdIfApplicable(std::move(onClosed));
}

void AppShellCalls::PlayButtonClick() {
  if (OtherAudioSources::Instance) OtherAudioSources::Instance->PlayButtonClick();
}

void AppShellCalls::PauseBackgroundMusic() {
  if (BackGroundMusic::Instance) BackGroundMusic::Instance->PauseBackGroundMusic();
}

void AppShellCalls::PlayBackgroundMusic() {
  // Goes on where the video paused it.
  if (BackGroundMusic::Instance) BackGroundMusic::Instance->ResumeBackGroundMusic();
}

void AppShellCalls::StopVoicePrompt() {
  if (Talker::Instance()) Talker::Instance()->Stop();
}

void AppShellCalls::PlayOnExitingApp() {
  if (Talker::Instance()) Talker::Instance()->PlayOnExitingApp();
}

void AppShellCalls::PlayOnRateUsShown() {
  if (Talker::Instance()) Talker::Instance()->PlayOnRateUsShown();
}

void AppShellCalls::PlayMoreAppsAudio() {
  if (Talker::Instance()) Talker::Instance()->PlayMoreAppsAudio();
}

bool AppShellCalls::IsVideoPlayerOpen() {
  return MediaPlayerUI::Instance && MediaPlayerUI::Instance->isVideoPlayerOpened;
}

void AppShellCalls::SetMoreAppsLoaded() {
  if (MainButton::Instance) MainButton::Instance->moreAppsLoaded = true;
}

void AppShellCalls::PlayOnUpdateAvailable() {
  if (Talker::Instance()) Talker::Instance()->PlayOnUpdateAvailable();
}

void AppShellCalls::SendEvent(const std::string& name, const std::string& parameter,
                              const std::string& value) {
  if (AnalyticsScript::Instance) {
    AnalyticsScript::Instance->SendEvent(name, parameter, value);
  } else {
    Debug::LogWarning("analytics event {} dropped: no analytics component", name);
  }
}

void AppShellCalls::CloseAllPanels() {
  if (PanelCounter::Instance) PanelCounter::Instance->CloseAllPanels();
}

void AppShellCalls::AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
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

void AppShellCalls::OpenGate(std::function<void(bool completed)> done) {
  if (!ButtonAnimatorHandler::Instance) {
    // No gate, no guarded action: a child must not get through by its absence.
    Debug::LogWarning("no parental gate in this scene; the guarded action is refused");
    if (done) done(false);
    return;
  }
  ButtonAnimatorHandler::Instance->OpenButtonHandler(std::move(done));
}

namespace {

void Ask(const std::string& body, const std::string& first, const std::string& second,
         bool showClose, DialogBoxType type, std::function<void(ShellCalls::Answer)> answer) {
  using ShellCalls::Answer;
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

void AppShellCalls::AskFeedbackQuestion(const std::string& body, const std::string& first,
                                        const std::string& second,
                                        std::function<void(ShellCalls::Answer)> answer) {
  Ask(body, first, second, true, DialogBoxType::Feedback, std::move(answer));
}

void AppShellCalls::AskSimpleQuestion(const std::string& body, const std::string& first,
                                      const std::string& second,
                                      std::function<void(ShellCalls::Answer)> answer) {
  Ask(body, first, second, false, DialogBoxType::Simple, std::move(answer));
}

void AppShellCalls::PressBack() {
  if (UserInput::Instance) UserInput::Instance->OnEscapePress();
}

void AppShellCalls::ShowCatalogue() {
  if (CategoriesPanel::Instance) {
    CategoriesPanel::Instance->isCategoryPanelShowing = true;
    CategoriesPanel::Instance->ShowPanel();
  }
}

void AppShellCalls::MarkCatalogueHidden() {
  if (CategoriesPanel::Instance) CategoriesPanel::Instance->isCategoryPanelShowing = false;
}

void AppShellCalls::OpenSettingsPopup() {
  if (SettingsPopup::Instance) {
    SettingsPopup::Instance->Open();
  } else {
    Debug::LogWarning("no settings popup in this scene");
  }
}

void AppShellCalls::OnStoredVideosChanged() {
  if (SettingsPopup::Instance) SettingsPopup::Instance->RefreshStorageLine();
}

int AppShellCalls::StopAllDownloads() {
  // First, or it would start the next video as soon as one stops.
  if (DownloadAll::Instance) DownloadAll::Instance->Cancel();
  int stopped = 0;
  for (const WeakRef<VideoButton>& button : SetVideoButtons::buttons) {
    if (VideoButton* video = button.Get(); video && video->CancelDownload()) ++stopped;
  }
  return stopped;
}

void AppShellCalls::ShowNoMoreVideos(const std::string& text, const std::string& grantLabel,
                                     std::function<void()> grant) {
  if (!DialogBoxCreator::Instance) {
    Debug::LogWarning("no dialog box creator; \"{}\" is not shown", text);
    return;
  }
  DialogBoxCreator::Instance->CreateNewDialogBox(
      text, "OK", grantLabel,
      [this, grant](ButtonClickType click) {
        if (click != ButtonClickType::OPTION2) return;
        OpenGate([grant](bool completed) {
          if (completed) grant();
        });
      },
      DialogBoxType::Info, false);
}

void AppShellCalls::ShowWatchLimitReached() {
  if (Talker::Instance()) Talker::Instance()->PlayOnWatchLimitReached();
  ShowNoMoreVideos(WATCH_LIMIT_TEXT, GrantLabel(WatchLimit::GRANT_MINUTES), [] {
    if (WatchLimit::Instance) WatchLimit::Instance->Grant();
  });
}

void AppShellCalls::ShowBedtimeReached() {
  if (Talker::Instance()) Talker::Instance()->PlayOnBedtime();
  ShowNoMoreVideos(BEDTIME_TEXT, GrantLabel(Bedtime::GRANT_MINUTES), [] {
    if (Bedtime::Instance) Bedtime::Instance->Grant();
  });
}

void AppShellCalls::OpenLovePanel() {
  if (LovePanel::Instance) LovePanel::Instance->Open();
}

void AppShellCalls::OpenFAQPanel() {
  if (FAQPanel::Instance) FAQPanel::Instance->Open();
}

void AppShellCalls::OpenMoreAppsPanel() {
  if (MoreAppsPanel::Instance) MoreAppsPanel::Instance->Open();
}
void AppShellCalls::StartRatingProcess() {
  if (RateUsProcess::Instance) {
    RateUsProcess::Instance->OnStartRatingProcess(nullptr);
  } else {
    Trace::Emit("panel_unavailable", {{"panel", "rate_us"}});
  }
}

bool AppShellCalls::IsRatingInProgress() {
  return RateUsProcess::Instance && RateUsProcess::Instance->IsRatingInProgress();
}

void AppShellCalls::CompleteRatingProcess() {
  if (RateUsProcess::Instance) RateUsProcess::Instance->OnComplete(true);
}

void AppShellCalls::ShowRateUsButton(bool shown) {
  Trace::Emit("rate_us_button", {{"shown", shown}});
  if (MainButton::Instance) MainButton::Instance->ShowRateUs(shown);
}

void AppShellCalls::OpenStorePage(const std::string& storeId) {
  if (MarketURLHelper::Instance) {
    MarketURLHelper::Instance->OpenMarketUrl(storeId, PromotionType::None);
  } else {
    Debug::LogWarning("no store link helper; the store page of {} is not opened", storeId);
  }
}

void InstallShellCalls() {
  ShellCalls::Install(&TheShellCalls());
  tsr::ads::AdOutlets::sendEvent = [](const std::string& name, const std::string& parameter,
                                      const std::string& value) {
    if (AnalyticsScript* analytics = AnalyticsScript::Instance) {
      analytics->SendEvent(name, parameter, value);
    } else {
      tsr::ads::AdOutlets::LogEvent(name, parameter, value);
    }
  };
  tsr::ads::AdOutlets::openMarketUrl = [](const std::string& marketId, PromotionType type) {
    if (MarketURLHelper* helper = MarketURLHelper::Instance) {
      helper->OpenMarketUrl(marketId, type);
    } else {
      tsr::ads::AdOutlets::OpenGoogleMarket(marketId);
    }
  };
}
