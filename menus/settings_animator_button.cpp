/*
 * Routes a press on the options button by the state of the tray: an open one is toggled at once, a
 * closed one only from the gate's callback. Both ways meet in OnExecutionSuccess.
 */
#include "menus/settings_animator_button.h"

#include "audio/other_audio_sources.h"
#include "engine/core/log.h"
#include "menus/option_panel.h"

void SettingsAnimatorButton::OnClickHandle() {
  if (OtherAudioSources* audio = OtherAudioSources::Instance) audio->PlayButtonClick();
  if (OptionPanel::Instance && OptionPanel::Instance->IsTrayOpen()) {
    OnExecutionSuccess();
    return;
  }
  ButtonAnimatorHandler* gate = ButtonAnimatorHandler::Instance;
  if (!gate) {
    Debug::LogWarning("no parental gate in the scene; the option tray stays closed");
    return;
  }
  // The button may be gone when the gate answers; the weak reference then turns the answer into
  // nothing.
  WeakRef<SettingsAnimatorButton> self(this);
  gate->OpenButtonHandler([self](bool completed) {
    if (!completed) return;
    if (SettingsAnimatorButton* button = self.Get()) button->OnExecutionSuccess();
  });
}

void SettingsAnimatorButton::OnExecutionSuccess() {
  AnimatorButton::OnExecutionSuccess();
  if (OptionPanel::Instance) OptionPanel::Instance->TogglePanel();
}
