#pragma once
// The calls that the player screen, the main buttons and the back key make into the parts of
// the app around them: banners and interstitials, sounds and voice prompts, analytics, the
// dialogs, the open popups, the parental gate, the panels of the option tray and the rating
// flow. Each forwards to the part that owns the behaviour; a part that is not in the build
// yet gets a neutral stand-in (no ad, no sound, no extra question). Main thread only.

#include <functional>
#include <string>

namespace ShellCalls {

// ---- ads ----
void SetBannerActive(bool active);
// Shows an interstitial if one is ready; `onClosed` runs exactly once, after the ad has
// closed or at once when none is shown.
void ShowInterstitial(std::function<void()> onClosed);

// ---- audio ----
void PlayButtonClick();
void PauseBackgroundMusic();
void PlayBackgroundMusic();
// Stops whatever voice prompt is talking.
void StopVoicePrompt();
void PlayOnExitingApp();
void PlayOnRateUsShown();
void PlayOnUpdateAvailable();

// ---- user settings ----
bool GetAutoPlayVal();
bool GetBGMusicVal();

// ---- analytics ----
void SendEvent(const std::string& name, const std::string& parameter, const std::string& value);

// ---- popups, dialogs and the gate ----
void CloseAllPanels();
// A question with two buttons; `answer` gets true for the first button, false for the second
// or a close.
void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
              std::function<void(bool first)> answer);
// The hold-to-continue gate: `done` gets true after a completed hold, false on close.
void OpenGate(std::function<void(bool completed)> done);
// Which button answered a question: the first option, the second, or the close button.
enum class Answer { First, Second, Close };
// A question of the feedback kind with two options and a close button.
void AskFeedbackQuestion(const std::string& body, const std::string& first,
                         const std::string& second, std::function<void(Answer)> answer);
// A plain notice with two options and no close button.
void AskSimpleQuestion(const std::string& body, const std::string& first, const std::string& second,
                       std::function<void(Answer)> answer);

// ---- the option tray's panels and the rating flow ----
void OpenSettingsPopup();
void OpenLovePanel();
void OpenFAQPanel();
void OpenMoreAppsPanel();
// Starts the rating flow without a completion callback.
void StartRatingProcess();
// A rating flow with a completion callback is running.
bool IsRatingInProgress();
// Ends the running rating flow (its callback hears true).
void CompleteRatingProcess();
// Shows or hides the home screen's rate-us button, for good until changed again.
void ShowRateUsButton(bool shown);

// ---- store links ----
// Opens the store page of `storeId` without an analytics event.
void OpenStorePage(const std::string& storeId);

}  // namespace ShellCalls
