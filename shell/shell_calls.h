#pragma once
// The shell's answers to the calls that subsystems make through ShellCalls: each forwards to
// the part of the app that owns the behaviour. The app puts them in place for its run
// (InstallShellCalls). Main thread only.

#include "foundation/shell_calls.h"

class AppShellCalls : public ShellCalls::Handler {
 public:
  void SetBannerActive(bool active) override;
  void ShowInterstitial(std::function<void()> onClosed) override;
  void PlayButtonClick() override;
  void PauseBackgroundMusic() override;
  void PlayBackgroundMusic() override;
  void StopVoicePrompt() override;
  void PlayOnExitingApp() override;
  void PlayOnRateUsShown() override;
  void PlayOnUpdateAvailable() override;
  void PlayMoreAppsAudio() override;
  bool IsVideoPlayerOpen() override;
  void SetMoreAppsLoaded() override;
  void SendEvent(const std::string& name, const std::string& parameter,
                 const std::string& value) override;
  void CloseAllPanels() override;
  void AskYesNo(const std::string& body, const std::string& yes, const std::string& no,
                std::function<void(bool first)> answer) override;
  void OpenGate(std::function<void(bool completed)> done) override;
  void AskFeedbackQuestion(const std::string& body, const std::string& first,
                           const std::string& second,
                           std::function<void(ShellCalls::Answer)> answer) override;
  void AskSimpleQuestion(const std::string& body, const std::string& first,
                         const std::string& second,
                         std::function<void(ShellCalls::Answer)> answer) override;
  void PressBack() override;
  void ShowCatalogue() override;
  void MarkCatalogueHidden() override;
  void OpenSettingsPopup() override;
  void OpenLovePanel() override;
  void OpenFAQPanel() override;
  void OpenMoreAppsPanel() override;
  void StartRatingProcess() override;
  bool IsRatingInProgress() override;
  void OnStoredVideosChanged() override;
  int StopAllDownloads() override;
  void ShowWatchLimitReached() override;
  void ShowBedtimeReached() override;
  void CompleteRatingProcess() override;
  void ShowRateUsButton(bool shown) override;
  void OpenStorePage(const std::string& storeId) override;

 private:
  // The dialog of a player closed for now (the day's limit, bedtime): "OK", or `grantLabel`,
  // which runs `grant` after a completed hold of the gate.
  void ShowNoMoreVideos(const std::string& text, const std::string& grantLabel,
                        std::function<void()> grant);
};

// Makes `calls` the shell's calls of the running app and wires the hooks through which
// subsystems reach each other: the ad layer's analytics events and store links. The caller
// keeps `calls` alive while they are installed.
void InstallShellCalls(AppShellCalls& calls);
