/*
 * Connects the events and function slots of the lower subsystems to the parts that answer them.
 * The handlers here look up the answering part when they run, not when they are wired, so the
 * wiring does not need those parts to exist yet. When a part is missing, the handler does nothing,
 * leaves a log or trace line, or takes a fallback. The end-of-day handler does the most: it
 * speaks, shows a dialog and can lead through the gate to more time.
 */
#include "shell/shell_calls.h"

#include "audio/back_ground_music.h"
#include "audio/talker.h"
#include "engagement/analytics_script.h"
#include "engagement/my_push.h"
#include "engagement/rate_us_process.h"
#include "engine/core/log.h"
#include "engine/run/trace.h"
#include "foundation/bedtime.h"
#include "foundation/no_more_videos.h"
#include "foundation/texts.h"
#include "foundation/user_settings.h"
#include "foundation/watch_limit.h"
#include "library/categories_panel.h"
#include "menus/button_animator_handler.h"
#include "menus/main_button.h"
#include "monetisation/ad_outlets.h"
#include "monetisation/banner_service.h"
#include "monetisation/interestial_service.h"
#include "playback/media_player_ui.h"
#include "promotion/market_url_helper.h"
#include "promotion/more_apps_panel.h"
#include "shell/user_input.h"
#include "ui/dialog_box_creator.h"

#include <string>

namespace {

const std::string WATCH_LIMIT_TEXT = "That's all for today!";
// "+15 minutes": the pattern is filled in the language of the moment the box shows.
const std::string GRANT_PATTERN = "+{0} minutes";
const std::string BEDTIME_TEXT = "It's bedtime. Good night!";

// The pattern is translated before the number goes in, so one translation serves any number of
// minutes: 15 gives "+15 minutes" in English.
std::string GrantLabel(int32_t minutes) {
  return Texts::Format(Texts::Tr(GRANT_PATTERN), {std::to_string(minutes)});
}

// The player has closed for the day: a dialog from which a parent can grant more time
// through the gate.
void ShowNoMoreVideos(const std::string& text, const std::string& grantLabel,
                      std::function<void()> grant) {
  // Without a dialog there is no way to the grant either, so `grant` is dropped and only the log
  // tells of it.
  if (!DialogBoxCreator::Instance) {
    Debug::LogWarning("no dialog box creator; \"{}\" is not shown", text);
    return;
  }
  DialogBoxCreator::Instance->CreateNewDialogBox(
      text, "OK", grantLabel,
      [grant](ButtonClickType click) {
        // Only the second button, the one labelled with the grant, goes on to the gate; OK just
        // leaves the day closed.
        if (click != ButtonClickType::OPTION2) return;
        ButtonAnimatorHandler::ThroughGate([grant] {
          // The time is granted before the waiting video is asked to play; the other way round, it
          // would be asked to start while no time is left.
          grant();
          // The video tapped when no time was left starts now.
          if (MediaPlayerUI::Instance) MediaPlayerUI::Instance->PlayWaitingVideo();
        });
      },
      DialogBoxType::Info, false);
}

void OnMusicSwitched(bool on) {
  if (!BackGroundMusic::Instance) return;
  if (on) {
    BackGroundMusic::Instance->ResumeBackGroundMusic();
  } else {
    BackGroundMusic::Instance->PauseBackGroundMusic();
  }
}

void OnAnalyticsEvent(const std::string& name, const std::string& parameter,
                      const std::string& value) {
  if (AnalyticsScript::Instance) {
    AnalyticsScript::Instance->SendEvent(name, parameter, value);
  } else {
    Debug::LogWarning("analytics event {} dropped: no analytics component", name);
  }
}

// One flag picks the voice prompt, the text and the minutes, so the three agree; a reason other
// than Bedtime counts as the watch limit. The grant carries the same reason, so the extra time
// goes to the limit that closed the player.
void OnNoMoreVideos(NoMoreVideos::Reason reason) {
  bool bedtime = reason == NoMoreVideos::Reason::Bedtime;
  if (Talker* talker = Talker::Instance()) {
    if (bedtime) {
      talker->PlayOnBedtime();
    } else {
      talker->PlayOnWatchLimitReached();
    }
  }
  ShowNoMoreVideos(bedtime ? BEDTIME_TEXT : WATCH_LIMIT_TEXT,
                   GrantLabel(bedtime ? Bedtime::GRANT_MINUTES : WatchLimit::GRANT_MINUTES),
                   [reason] { NoMoreVideos::Grant(reason); });
}

void OnCatalogueShown() {
  if (CategoriesPanel::Instance) {
    CategoriesPanel::Instance->isCategoryPanelShowing = true;
    CategoriesPanel::Instance->ShowPanel();
  }
}

// Clears the flag and nothing more; no call here hides the panel itself.
void OnCatalogueHidden() {
  if (CategoriesPanel::Instance) CategoriesPanel::Instance->isCategoryPanelShowing = false;
}

void OnRatingWanted() {
  if (RateUsProcess::Instance) {
    RateUsProcess::Instance->OnStartRatingProcess(nullptr);
  } else {
    Trace::Emit("panel_unavailable", {{"panel", "rate_us"}});
  }
}

void OnStorePageWanted(const std::string& storeId) {
  if (MarketURLHelper::Instance) {
    MarketURLHelper::Instance->OpenMarketUrl(storeId, PromotionType::None);
  } else {
    Debug::LogWarning("no store link helper; the store page of {} is not opened", storeId);
  }
}

// `Args` is deduced from both the event and the handler, so a handler whose parameters differ from
// the event's does not compile. Deduction does not turn a lambda into a function pointer, which is
// why the lambdas passed below carry a unary plus.
template <typename... Args>
void On(const AppLocal<Event<Args...>>& event, void (*handler)(Args...)) {
  event->Subscribe(Delegate<Args...>::Function(handler));
}

}  // namespace

void WireShellCalls() {
  On(usersettings::UserSettings::musicSwitched, OnMusicSwitched);

  On(MediaPlayerUI::bannerWanted, tsr::ads::BannerService::SetBannerActive);
  MediaPlayerUI::showInterstitial = tsr::ads::InterestialService::ShowAdIfApplicable;
  On(MediaPlayerUI::analyticsEvent, OnAnalyticsEvent);
  On(MediaPlayerUI::noMoreVideos, OnNoMoreVideos);

  On(MainButton::catalogueShown, OnCatalogueShown);
  On(MainButton::catalogueHidden, OnCatalogueHidden);
  On(
      MainButton::backPressed, +[] {
        if (UserInput::Instance) UserInput::Instance->OnEscapePress();
      });
  On(
      MainButton::moreAppsWanted, +[] {
        if (MoreAppsPanel::Instance) MoreAppsPanel::Instance->Open();
      });
  On(MainButton::ratingWanted, OnRatingWanted);

  On(MyPush::storePageWanted, OnStorePageWanted);

  // The ad layer's analytics events and store links.
  tsr::ads::AdOutlets::sendEvent = [](const std::string& name, const std::string& parameter,
                                      const std::string& value) {
    // Unlike the player's events, which are dropped with a warning when there is no analytics
    // component, the ad layer's events then go to its own log.
    if (AnalyticsScript* analytics = AnalyticsScript::Instance) {
      analytics->SendEvent(name, parameter, value);
    } else {
      tsr::ads::AdOutlets::LogEvent(name, parameter, value);
    }
  };
  tsr::ads::AdOutlets::openMarketUrl = [](const std::string& marketId, PromotionType type) {
    // The fallback opens the store by id alone; the promotion type is lost on that way.
    if (MarketURLHelper* helper = MarketURLHelper::Instance) {
      helper->OpenMarketUrl(marketId, type);
    } else {
      tsr::ads::AdOutlets::OpenGoogleMarket(marketId);
    }
  };
}
