#pragma once
// The calls that the player screen, the main buttons and the back key make into the parts of
// the app around them: banners and interstitials, sounds and voice prompts, analytics, the
// dialogs, the open popups, the parental gate, the panels of the option tray and the rating
// flow. A subsystem calls the free functions below; they forward to the `Handler` that the
// shell installs at start-up (and the test world for every test), so a subsystem never needs
// the shell or another subsystem to build or link. Without a handler each call gets the
// neutral answer of the base class (no ad, no sound, no extra question, a guarded action
// refused). Main thread only.

#include <functional>
#include <string>

namespace ShellCalls {

// Which button answered a question: the first option, the second, or the close button.
enum class Answer { First, Second, Close };

class Handler {
 public:
  virtual ~Handler() = default;

  // ---- ads ----
  virtual void SetBannerActive(bool active);
  // Shows an interstitial if one is ready; `onClosed` runs exactly once, after the ad has
  // closed or at once when none is shown.
  virtual void ShowInterstitial(std::function<void()> onClosed);

  // ---- audio ----
  virtual void PlayButtonClick() {}
  virtual void PauseBackgroundMusic() {}
  // Goes on where a video or a setting paused it.
  virtual void PlayBackgroundMusic() {}
  // Stops whatever voice prompt is talking.
  virtual void StopVoicePrompt() {}
  virtual void PlayOnExitingApp() {}
  virtual void PlayOnRateUsShown() {}
  virtual void PlayOnUpdateAvailable() {}
  virtual void PlayMoreAppsAudio() {}

  // ---- the player ----
  // The full-screen player is open.
  virtual bool IsVideoPlayerOpen() { return false; }

  // ---- cross-promotion ----
  // The catalogue has loaded apps to show: from now on the more-apps button may be shown.
  virtual void SetMoreAppsLoaded() {}

  // ---- user settings ----
  virtual bool GetAutoPlayVal();
  virtual bool GetBGMusicVal();

  // ---- analytics ----
  virtual void SendEvent(const std::string& name, const std::string& parameter,
                         const std::string& value);

  // ---- popups, dialogs, the gate and the back key ----
  virtual void CloseAllPanels() {}
  // A question with two buttons; `answer` gets true for the first button, false for the
  // second or a close.
  virtual void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
                        std::function<void(bool first)> answer);
  // The hold-to-continue gate: `done` gets true after a completed hold, false on close.
  virtual void OpenGate(std::function<void(bool completed)> done);
  // A question of the feedback kind with two options and a close button.
  virtual void AskFeedbackQuestion(const std::string& body, const std::string& first,
                                   const std::string& second, std::function<void(Answer)> answer);
  // A plain notice with two options and no close button.
  virtual void AskSimpleQuestion(const std::string& body, const std::string& first,
                                 const std::string& second, std::function<void(Answer)> answer);
  // What the back key does in the current state.
  virtual void PressBack() {}

  // ---- the catalogue area of the main screen ----
  // Shows the catalogue (the main screen is back) or notes that it is hidden.
  virtual void ShowCatalogue() {}
  virtual void MarkCatalogueHidden() {}

  // ---- the option tray's panels and the rating flow ----
  virtual void OpenSettingsPopup() {}
  virtual void OpenLovePanel() {}
  virtual void OpenFAQPanel() {}
  virtual void OpenMoreAppsPanel() {}
  // Starts the rating flow without a completion callback.
  virtual void StartRatingProcess() {}
  // A rating flow with a completion callback is running.
  virtual bool IsRatingInProgress() { return false; }
  // Ends the running rating flow (its callback hears true).
  virtual void CompleteRatingProcess() {}
  // Shows or hides the home screen's rate-us button, for good until changed again.
  virtual void ShowRateUsButton(bool shown) { (void)shown; }

  // The videos on the device have changed (a download finished, or all were erased).
  virtual void OnStoredVideosChanged() {}

  // ---- downloads and the watch limit ----
  // Stops every running video download, so that none writes a file after this returns.
  // Returns how many were stopped.
  virtual int StopAllDownloads() { return 0; }
  // The day's watch time is used up: the limit's voice prompt and its dialog, from which a
  // parent can grant more time through the gate.
  virtual void ShowWatchLimitReached() {}
  // Bedtime has come: its voice prompt and sleep message, from which a parent can grant a
  // little more time through the gate.
  virtual void ShowBedtimeReached() {}

  // ---- store links ----
  // Opens the store page of `storeId` without an analytics event.
  virtual void OpenStorePage(const std::string& storeId) { (void)storeId; }
};

// Makes `handler` the target of every call below; null puts the neutral base back. The
// caller keeps `handler` alive while it is installed.
void Install(Handler* handler);

void SetBannerActive(bool active);
void ShowInterstitial(std::function<void()> onClosed);
void PlayButtonClick();
void PauseBackgroundMusic();
void PlayBackgroundMusic();
void StopVoicePrompt();
void PlayOnExitingApp();
void PlayOnRateUsShown();
void PlayOnUpdateAvailable();
void PlayMoreAppsAudio();
bool IsVideoPlayerOpen();
void SetMoreAppsLoaded();
bool GetAutoPlayVal();
bool GetBGMusicVal();
void SendEvent(const std::string& name, const std::string& parameter, const std::string& value);
void CloseAllPanels();
void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
              std::function<void(bool first)> answer);
void OpenGate(std::function<void(bool completed)> done);
// Runs `leave` only after a completed hold of the gate. Every way out of the app (a store
// page, the web, a mail program) goes through here or through a gate opened just before.
void ThroughGate(std::function<void()> leave);
void AskFeedbackQuestion(const std::string& body, const std::string& first,
                         const std::string& second, std::function<void(Answer)> answer);
void AskSimpleQuestion(const std::string& body, const std::string& first, const std::string& second,
                       std::function<void(Answer)> answer);
void PressBack();
void ShowCatalogue();
void MarkCatalogueHidden();
void OpenSettingsPopup();
void OpenLovePanel();
void OpenFAQPanel();
void OpenMoreAppsPanel();
void StartRatingProcess();
void OnStoredVideosChanged();
int StopAllDownloads();
void ShowWatchLimitReached();
void ShowBedtimeReached();
bool IsRatingInProgress();
void CompleteRatingProcess();
void ShowRateUsButton(bool shown);
void OpenStorePage(const std::string& storeId);

}  // namespace ShellCalls
