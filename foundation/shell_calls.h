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
void PlayMoreAppsAudio();

// ---- the player ----
// The full-screen player is open.
bool IsVideoPlayerOpen();

// ---- cross-promotion ----
// The catalogue has loaded apps to show: from now on the more-apps button may be shown.
void SetMoreAppsLoaded();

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

// ---- the option tray's panels and the rating flow ----
void OpenSettingsPopup();
void OpenLovePanel();
void OpenFAQPanel();
void OpenMoreAppsPanel();
void StartRatingProcess();
// A rating flow with a completion callback is running.
bool IsRatingInProgress();

}  // namespace ShellCalls
