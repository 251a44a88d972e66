#pragma once
// The back key. Each press does one thing: it closes an open gate, or ends the ad on screen
// (back to the home screen), or closes the open popups, or closes the player, or else asks to
// leave the app: first whether to while a download runs, then behind the hold gate so that a
// small child does not leave by accident (a press while that gate is open closes it). Leaving only
// sends the app to the background after the first session. Lives on a persistent object; the last
// one created is Instance. The window's close button asks the way out the same way (closing an
// open gate or ad first) and, once the hold completes, quits. Main thread only.

#include "engine/core/app_scope.h"
#include "engine/core/object.h"

#include <string>

class UserInput : public Component {
 public:
  static inline AppInstance<UserInput> Instance;
  static inline const std::string DOWNLOAD_QUESTION =
      "Video downloading. Do you want to continue? ";

  // The exit gate is open and has not answered yet.
  bool isQuitting = false;

  // The back decision: the back key, the home screen's back button and the exit button.
  void OnEscapePress();
  // The exit step: opens the gate for leaving unless it is open already.
  void OnExit();

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  // The window's close button.
  void OnCloseAsked();
  // Asks whether to leave while a download runs, then opens the exit gate.
  void AskToLeave(bool closeWindow);
  void OpenExitGate(bool closeWindow);
  // Quits in the first session, for the close button (or without a host), else moves the task to
  // the back.
  void ExitApplication(bool closeWindow);
  // The back key while a full-screen ad is up.
  void LeaveAd();
};
